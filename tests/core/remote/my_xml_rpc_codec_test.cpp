/*
 * Exercises the MyXmlRpc codec without a network: encode and convertMethodCall write values and
 * whole requests, and decodeResponseBody reads a reply body into either a value or a Fault,
 * throwing XmlRpcError on anything it refuses. Helpers wrap a <value> in a full methodResponse,
 * encode a lone value into a string, and turn a thrown XmlRpcError into its message, so cases can
 * compare messages or how they begin. The cases cover how each type is written and read, values
 * and characters that XML cannot carry, malformed and oversized replies, document-type
 * declarations, nesting limits, and how decoding time grows with the width of a struct.
 */
#include "core/remote/credentials.h"
#include "core/remote/my_xml_rpc.h"

#include <QElapsedTimer>
#include <QXmlStreamWriter>
#include <gtest/gtest.h>

using namespace remote;

namespace {

// The writer starts no document, so the result is the value's element alone, such as <int>5</int>,
// without a <value> around it.
QString encoded(const XmlRpcValue& value) {
    QString out;
    QXmlStreamWriter w(&out);
    MyXmlRpc::encode(w, value);
    return out;
}

// The argument goes straight inside <param>, so callers pass a whole <value> element.
QByteArray response(const QByteArray& valueXml) {
    return "<?xml version='1.0'?><methodResponse><params><param>" + valueXml +
           "</param></params></methodResponse>";
}

// std::get assumes the reply decodes to a value. A Fault would throw std::bad_variant_access,
// which failureOf below does not catch.
XmlRpcValue decodedValue(const QByteArray& valueXml) {
    return std::get<XmlRpcValue>(MyXmlRpc::decodeResponseBody(response(valueXml)));
}

QByteArray faultResponse(const QByteArray& members) {
    return "<methodResponse><fault><value><struct>" + members + "</struct></value></fault></methodResponse>";
}

// Only XmlRpcError is caught, so any other exception still fails the test. Callers check a
// message's start with rfind(prefix, 0), which returns 0 only when the message begins with the
// prefix.
std::string failureOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const XmlRpcError& e) {
        return e.what();
    }
    return "no failure";
}

// The date and time carry no zone, matching the zone-less text that the codec reads and writes.
QDateTime dateTime(int y, int mo, int d, int h, int mi, int s) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

} // namespace

// Members keep the order they were inserted in (since_seq before device_id, not sorted), and the
// credentials go out as an array of two strings.
TEST(MyXmlRpcCodec, MethodCallWithCredentialsAndStructKeepsMemberOrder) {
    const XmlRpcList params{
        Credentials{QStringLiteral("jan"), QStringLiteral("ab12")}.toXmlRpc(),
        XmlRpcStruct{{QStringLiteral("since_seq"), 5}, {QStringLiteral("device_id"), "c_1"}}};
    EXPECT_EQ(
        MyXmlRpc::convertMethodCall(QStringLiteral("sync_pull"), params),
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><methodCall><methodName>sync_pull</methodName>"
                   "<params><param><value><array><data><value><string>jan</string></value>"
                   "<value><string>ab12</string></value></data></array></value></param>"
                   "<param><value><struct><member><name>since_seq</name><value><int>5</int></value></member>"
                   "<member><name>device_id</name><value><string>c_1</string></value></member></struct>"
                   "</value></param></params></methodCall>"));
    // With no parameters, the <params> element is left out entirely rather than written empty.
    EXPECT_EQ(MyXmlRpc::convertMethodCall(QStringLiteral("ping"), {}),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><methodCall><methodName>ping</methodName>"
                         "</methodCall>"));
}

// Doubles are written in their shortest exact form (0.1, and 1 without a fraction), and a qint64
// that fits in 32 bits goes out as <int>. Text is escaped, the double quote included, and empty
// lists and structs use self-closing elements. Bytes 00 FF become AP8=.
TEST(MyXmlRpcCodec, EncodesEachTypeWithItsCodec) {
    const struct {
        XmlRpcValue value;
        const char* xml;
    } cases[] = {
        {0.1, "<double>0.1</double>"},
        {1.0, "<double>1</double>"},
        {-1734000000.25, "<double>-1734000000.25</double>"},
        {2147483647, "<int>2147483647</int>"},
        {qint64(-2147483648LL), "<int>-2147483648</int>"},
        {true, "<boolean>1</boolean>"},
        {false, "<boolean>0</boolean>"},
        {"a < b & \"č\"", "<string>a &lt; b &amp; &quot;č&quot;</string>"},
        {"", "<string></string>"},
        {dateTime(2025, 3, 9, 7, 5, 1), "<dateTime.iso8601>20250309T07:05:01</dateTime.iso8601>"},
        {Base64Value::fromBytes(QByteArray("\x00\xff", 2)), "<base64>AP8=</base64>"},
        {XmlRpcList{1, XmlRpcList{}}, "<array><data><value><int>1</int></value><value><array><data/></array>"
                                      "</value></data></array>"},
        {XmlRpcStruct{}, "<struct/>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(encoded(c.value), QString::fromUtf8(c.xml)) << c.xml;
}

// Null, integers just outside 32 bits on either side (2^31 and -2^31 - 1), and a list whose only
// element is null all fail with the same message start.
TEST(MyXmlRpcCodec, ValuesWithoutEncoderFail) {
    for (const XmlRpcValue& v : {XmlRpcValue(), XmlRpcValue(qint64(2147483648LL)),
                                 XmlRpcValue(qint64(-2147483649LL)), XmlRpcValue(XmlRpcList{XmlRpcValue()})})
        EXPECT_EQ(failureOf([&] { encoded(v); }).rfind("No encoder to encode the value", 0), 0u)
            << v.toString().toStdString();
    // The same holds when the oversized integer, 2^40, sits inside a struct passed to
    // convertMethodCall.
    EXPECT_EQ(failureOf([] {
                  MyXmlRpc::convertMethodCall("x", {XmlRpcStruct{{"big", qint64(1) << 40}}});
              }).rfind("No encoder to encode the value", 0),
              0u);
}

// XML 1.0 cannot carry the noncharacters U+FFFE and U+FFFF, surrogates that are not part of a
// pair, or control characters other than tab, line feed and carriage return. The message gives the
// code unit and its index in UTF-16 units: "karta " is six units long, so U+FFFE sits at 6. With
// the low half first, the error is found at 0.
TEST(MyXmlRpcCodec, TextsThatXmlCannotCarryAreNotWrittenAtAll) {
    const QString high(QChar(0xd83d));
    const QString low(QChar(0xde00));
    const struct {
        const char* name;
        QString text;
        const char* unit;
    } cases[] = {
        {"U+FFFE", QStringLiteral("karta ") + QChar(0xfffe), "U+FFFE at position 6"},
        {"U+FFFF", QString(QChar(0xffff)), "U+FFFF at position 0"},
        {"lone high surrogate", QStringLiteral("chyba: ") + high, "U+D83D at position 7"},
        {"lone low surrogate", low + QStringLiteral("x"), "U+DE00 at position 0"},
        {"halves in the wrong order", low + high, "U+DE00 at position 0"},
        {"control character",
         QStringLiteral("a\x01"
                        "b"),
         "U+0001 at position 1"},
        {"nul", QString(QChar(0)), "U+0000 at position 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each text is tried as a plain parameter, inside a list inside a struct, and as a struct
        // member's name.
        for (const XmlRpcList& params :
             {XmlRpcList{c.text}, XmlRpcList{XmlRpcStruct{{"BugReport", XmlRpcList{"ok", c.text}}}},
              XmlRpcList{XmlRpcStruct{{c.text, 1}}}}) {
            const std::string failure =
                failureOf([&] { MyXmlRpc::convertMethodCall("send_bugreport", params); });
            EXPECT_EQ(failure.rfind("No encoder to encode the value", 0), 0u) << failure;
            EXPECT_NE(failure.find(c.unit), std::string::npos) << failure;
        }
    }
    // What XML can carry arrives as it was sent.
    const QString fine = QStringLiteral("tab\tline\nreturn-free ") + high + low + QChar(0xfffd) +
                         QChar(0xe000) + QChar(0xd7ff);
    const XmlRpcList params{fine, XmlRpcStruct{{fine, fine}}};
    // decodeCall parses the written request back, so equality shows that nothing was altered or
    // dropped on the way out.
    const XmlRpcCall call = decodeCall(MyXmlRpc::convertMethodCall("x", params));
    EXPECT_EQ(call.methodName, QStringLiteral("x"));
    EXPECT_EQ(call.params, params);
}

// Untyped text in a <value> is a string, and an empty <value> is an empty string. Whitespace
// around a typed element or inside <i4> is ignored, <i4> is read like <int>, and date-times are
// read both without and with dashes.
TEST(MyXmlRpcCodec, DecodesEachElement) {
    const struct {
        const char* xml;
        XmlRpcValue value;
    } cases[] = {
        {"<value><double>2.5</double></value>", 2.5},
        {"<value><double>1e3</double></value>", 1000.0},
        {"<value><int>-7</int></value>", -7},
        {"<value><i4> 42 </i4></value>", 42},
        {"<value><boolean>1</boolean></value>", true},
        {"<value><boolean>0</boolean></value>", false},
        {"<value><string>Žluťoučký &amp; kůň</string></value>", "Žluťoučký & kůň"},
        {"<value><string></string></value>", ""},
        {"<value>holý text</value>", "holý text"},
        {"<value></value>", ""},
        {"<value/>", ""},
        {"<value>\n  <int>3</int>\n</value>", 3},
        {"<value><dateTime.iso8601>19980717T14:08:55</dateTime.iso8601></value>",
         dateTime(1998, 7, 17, 14, 8, 55)},
        {"<value><dateTime.iso8601>2025-01-02T03:04:05</dateTime.iso8601></value>",
         dateTime(2025, 1, 2, 3, 4, 5)},
        {"<value><base64>AP8=</base64></value>", Base64Value::fromBytes(QByteArray("\x00\xff", 2))},
        {"<value><array><data><value>a</value><value><int>1</int></value></data></array></value>",
         XmlRpcList{"a", 1}},
        {"<value><struct><member><name>z</name><value>1</value></member><member><name>a</name><value/></"
         "member>"
         "</struct></value>",
         XmlRpcStruct{{"z", "1"}, {"a", ""}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodedValue(c.xml), c.value) << c.xml;
    // Members come out in document order: z comes first although a sorts earlier.
    const XmlRpcValue s = decodedValue("<value><struct><member><name>z</name><value>1</value></member>"
                                       "<member><name>a</name><value>2</value></member></struct></value>");
    EXPECT_EQ(s.asStruct().members().front().first, QStringLiteral("z"));
}

TEST(MyXmlRpcCodec, BadElementsFailWithTheirMessages) {
    // The integer bounds are tried one past each end of the 32-bit range. Base64 fails on a bad
    // character, padding in the middle, a lone character, wrong padding, padding first and a
    // non-ASCII letter.
    const struct {
        const char* xml;
        const char* messageStart;
    } cases[] = {
        {"<value><boolean>yes</boolean></value>", "The element <boolean> must contain 0 or 1. Not \"yes\""},
        {"<value><nil/></value>", "No decoder to decode the value <nil>"},
        {"<value><i8>1</i8></value>", "No decoder to decode the value <i8>"},
        {"<value><int>1.5</int></value>", "The element <int> must contain a 32-bit integer. Not \"1.5\""},
        {"<value><int>2147483648</int></value>", "The element <int> must contain a 32-bit integer"},
        {"<value><int>-2147483649</int></value>", "The element <int> must contain a 32-bit integer"},
        {"<value><i4>99999999999</i4></value>", "The element <i4> must contain a 32-bit integer"},
        {"<value><double>inf</double></value>", "The element <double> must contain a finite number"},
        {"<value><double>-inf</double></value>", "The element <double> must contain a finite number"},
        {"<value><double>nan</double></value>", "The element <double> must contain a finite number"},
        {"<value><double>1e400</double></value>", "The element <double> must contain a finite number"},
        {"<value><base64>A*8=</base64></value>", "The element <base64> must contain base64 text"},
        {"<value><base64>AP8=AP8=</base64></value>", "The element <base64> must contain base64 text"},
        {"<value><base64>A</base64></value>", "The element <base64> must contain base64 text"},
        {"<value><base64>AP8</base64><!-- -->=x</value>", nullptr}, // text after the element: ignored
        {"<value><base64>AB=</base64></value>", "The element <base64> must contain base64 text"},
        {"<value><base64>=AB</base64></value>", "The element <base64> must contain base64 text"},
        {"<value><base64>ÁP8=</base64></value>", "The element <base64> must contain base64 text"},
        {"<value><struct><member><value>1</value></member></struct></value>",
         "A struct member must hold a <name> and a <value>"},
        {"<value><array><value>1</value></array></value>", "The element <array> must hold a <data> element"},
    };
    for (const auto& c : cases) {
        const std::string failure = failureOf([&] { decodedValue(c.xml); });
        // A null start marks XML that must decode without error.
        if (!c.messageStart)
            EXPECT_EQ(failure, "no failure") << c.xml;
        else
            EXPECT_EQ(failure.rfind(c.messageStart, 0), 0u) << c.xml << " -> " << failure;
    }
    // Base64 as servers write it: lines of 76 characters, padding or none.
    EXPECT_EQ(decodedValue("<value><base64>\n  AP\xc2\xa0\t8=\n</base64></value>"), // any whitespace
              XmlRpcValue(Base64Value::fromBytes(QByteArray("\x00\xff", 2))));
    // Without its padding, AP8 still decodes to the same two bytes, 00 FF.
    EXPECT_EQ(decodedValue("<value><base64>AP8</base64></value>"),
              XmlRpcValue(Base64Value::fromBytes(QByteArray("\x00\xff", 2))));
    QByteArray bytes;
    for (int i = 0; i < 1000; ++i)
        bytes.append(char(i * 7));
    const QByteArray wrapped = bytes.toBase64().replace("AAAA", "AA\r\n\tAA"); // wherever it falls
    // The decoded bytes must equal the original ones despite the breaks inserted into the text.
    EXPECT_EQ(decodedValue("<value><base64>" + wrapped + "</base64></value>").asBase64().bytes(), bytes);
}

// Encoding and then decoding must give back an equal value. The value includes a string that looks
// like JSON, a non-ASCII letter, a false boolean and a nested struct whose members are not in
// sorted order.
TEST(MyXmlRpcCodec, StructsAndListsRoundTrip) {
    const XmlRpcValue v =
        XmlRpcStruct{{"ops", XmlRpcList{"{\"kind\":\"a\"}", "ř"}},
                     {"seq", 12},
                     {"more", false},
                     {"nested", XmlRpcStruct{{"b", 1.5}, {"a", Base64Value::fromBytes("xyz")}}}};
    const QByteArray doc = response("<value>" + encoded(v).toUtf8() + "</value>");
    EXPECT_EQ(std::get<XmlRpcValue>(MyXmlRpc::decodeResponseBody(doc)), v);
}

// Fault members may come in any order, and the extra member is skipped even though its <nil/>
// fails to decode as a value, as the bad-element cases show.
TEST(MyXmlRpcCodec, FaultResponses) {
    const XmlRpcResponse fault = MyXmlRpc::decodeResponseBody(
        faultResponse("<member><name>faultString</name><value><string>Špatné heslo</string></value></member>"
                      "<member><name>extra</name><value><nil/></value></member>"
                      "<member><name>faultCode</name><value><int>1001</int></value></member>"));
    EXPECT_EQ(std::get<Fault>(fault), Fault(1001, QStringLiteral("Špatné heslo")));
    // The name may follow the value; an unknown member's value is not looked at.
    const XmlRpcResponse reversed = MyXmlRpc::decodeResponseBody(
        faultResponse("<member><value><array><data><value><nil/></value></data></array></value><name>x</name>"
                      "</member><member><value><int>1007</int></value><name>faultCode</name></member>"
                      "<member><name>faultString</name><value>žádná</value></member>"));
    EXPECT_EQ(std::get<Fault>(reversed), Fault(1007, QStringLiteral("žádná")));

    // Each of these must fail: a fault without faultString, a faultCode given as untyped text (a
    // string, not an int), a member without a name, a faultCode holding <nil/>, a faultCode of
    // 2^32, which is beyond 32 bits, and an empty <fault>.
    for (const QByteArray& bad : {
             faultResponse("<member><name>faultCode</name><value><int>1</int></value></member>"),
             faultResponse("<member><name>faultCode</name><value>1</value></member>"
                           "<member><name>faultString</name><value>x</value></member>"),
             faultResponse("<member><value><int>1</int></value></member>"),
             faultResponse("<member><value><nil/></value><name>faultCode</name></member>"
                           "<member><name>faultString</name><value>x</value></member>"),
             faultResponse("<member><name>faultCode</name><value><int>4294967296</int></value></member>"
                           "<member><name>faultString</name><value>x</value></member>"),
             QByteArray("<methodResponse><fault></fault></methodResponse>"),
         })
        EXPECT_NE(failureOf([&] { MyXmlRpc::decodeResponseBody(bad); }), "no failure") << bad.constData();
}

TEST(MyXmlRpcCodec, AReplyHoldingBothParamsAndAFaultIsRefused) {
    const QByteArray fault = "<fault><value><struct><member><name>faultCode</name><value><int>1</int></value>"
                             "</member><member><name>faultString</name><value>x</value></member></struct>"
                             "</value></fault>";
    const QByteArray params = "<params><param><value><int>1</int></value></param></params>";
    // Both orders, and a repeated fault, all give this one message rather than a value or a Fault.
    for (const QByteArray& inner : {fault + params, params + fault, params + fault + fault})
        EXPECT_EQ(failureOf([&] {
                      MyXmlRpc::decodeResponseBody("<methodResponse>" + inner + "</methodResponse>");
                  }),
                  "The <methodResponse> holds both <params> and <fault>")
            << inner.constData();
}

TEST(MyXmlRpcCodec, ADocumentTypeDeclarationIsRefused) {
    // Each form of document type is refused, whether it defines an internal entity that the body
    // uses, points to an external DTD, or declares nothing. The message is about the declaration,
    // not about the entity.
    for (const QByteArray& body : {
             QByteArray("<!DOCTYPE methodResponse [<!ENTITY e \"<value><int>7</int></value>\">]>"
                        "<methodResponse><params><param>&e;</param></params></methodResponse>"),
             QByteArray(
                 "<?xml version=\"1.0\"?><!DOCTYPE methodResponse SYSTEM \"http://example.invalid/x.dtd\">"
                 "<methodResponse><params><param><value>1</value></param></params></methodResponse>"),
             QByteArray("<!DOCTYPE methodResponse><methodResponse/>"),
         })
        EXPECT_EQ(failureOf([&] {
                      MyXmlRpc::decodeResponseBody(body);
                  }).rfind("The reply declares a document type", 0),
                  0u)
            << body.constData();
}

// The empty body, a root that is never closed, an element after the root and an undefined entity
// all fail as XML that is not well-formed. The other cases parse but lack the structure a reply
// needs.
TEST(MyXmlRpcCodec, MalformedRepliesFailClearly) {
    const struct {
        QByteArray body;
        const char* messageStart;
    } cases[] = {
        {"<html><body>Bad gateway", "The reply is not well-formed XML"},
        {"", "The reply is not well-formed XML"},
        {"<methodCall/>", "The reply holds no <methodResponse> element"},
        {"<methodResponse><params></params></methodResponse>", "The <params> of the reply hold no"},
        {"<methodResponse/>", "The <methodResponse> holds neither"},
        {"<methodResponse><params><param><value>1</value></param></params>",
         "The reply is not well-formed XML"},
        {"<methodResponse><params><param><value>1</value></param></params></methodResponse><x/>",
         "The reply is not well-formed XML"},
        {"<methodResponse><params><param><value>&undefined;</value></param></params></methodResponse>",
         "The reply is not well-formed XML"},
    };
    // The body is decoded a second time only to print the actual message when its start does not
    // match.
    for (const auto& c : cases)
        EXPECT_EQ(failureOf([&] { MyXmlRpc::decodeResponseBody(c.body); }).rfind(c.messageStart, 0), 0u)
            << c.body.constData() << " -> " << failureOf([&] { MyXmlRpc::decodeResponseBody(c.body); });
}

TEST(MyXmlRpcCodec, NestingAndSizeLimits) {
    // nested(d) wraps one <int> in d - 1 arrays, giving d levels of <value>: 64 levels decode and
    // 65 fail.
    const auto nested = [](int depth) {
        QByteArray open, close;
        for (int i = 0; i < depth - 1; ++i) {
            open += "<value><array><data>";
            close.prepend("</data></array></value>");
        }
        return response(open + "<value><int>1</int></value>" + close);
    };
    EXPECT_NO_THROW(MyXmlRpc::decodeResponseBody(nested(64)));
    EXPECT_EQ(failureOf([&] { MyXmlRpc::decodeResponseBody(nested(65)); }),
              "The XML reply nests values deeper than 64 levels");
    // A thousand unclosed <a> elements fail on depth rather than on the missing end tags, so
    // element depth is checked while the body is read.
    EXPECT_EQ(failureOf([&] {
                  MyXmlRpc::decodeResponseBody(QByteArray("<a>").repeated(1000));
              }).rfind("The XML reply nests elements deeper than", 0),
              0u);

    // 64 MiB of text plus the surrounding elements is just over the default 64 MiB limit. The
    // second argument raises the limit to 128 MiB. A 16-byte limit shows that the message states
    // whole MiB, so 16 bytes read as 0.
    const QByteArray big =
        response("<value><string>" + QByteArray(64 * 1024 * 1024, 'x') + "</string></value>");
    EXPECT_EQ(failureOf([&] { MyXmlRpc::decodeResponseBody(big); }), "The XML reply is larger than 64 MiB");
    EXPECT_EQ(failureOf([&] { MyXmlRpc::decodeResponseBody(big, 128 * 1024 * 1024); }), "no failure");
    EXPECT_EQ(failureOf([&] { MyXmlRpc::decodeResponseBody(response("<value>1</value>"), 16); }),
              "The XML reply is larger than 0 MiB");
}

// The declared encoding is ignored: an ISO-8859-2 declaration, no declaration and a UTF-8 one all
// yield the same UTF-8 text.
TEST(MyXmlRpcCodec, BodyIsReadAsUtf8WhateverItDeclares) {
    const QByteArray czech = "Příliš žluťoučký kůň úpěl ďábelské ódy";
    for (const QByteArray& declaration :
         {QByteArray(), QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>"),
          QByteArray("<?xml version='1.0' encoding='utf-8'?>")}) {
        const QByteArray body = declaration + "<methodResponse><params><param><value><string>" + czech +
                                "</string></value></param></params></methodResponse>";
        EXPECT_EQ(std::get<XmlRpcValue>(MyXmlRpc::decodeResponseBody(body)),
                  XmlRpcValue(QString::fromUtf8(czech)));
    }
    // Two-byte letters over every boundary of the pieces the body is read in.
    const QByteArray many = czech.repeated(4000);
    const QByteArray body =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><methodResponse><params><param><value>" + many +
        "</value></param></params></methodResponse>";
    // A letter split between two pieces and decoded apart would make the text differ from the
    // expected one.
    EXPECT_EQ(std::get<XmlRpcValue>(MyXmlRpc::decodeResponseBody(body)),
              XmlRpcValue(QString::fromUtf8(many)));
}

namespace {

// Members m0, m1 and so on each hold their own index as an int, so each name is distinct.
QByteArray structReply(int members) {
    QByteArray body = "<methodResponse><params><param><value><struct>";
    for (int i = 0; i < members; ++i)
        body += "<member><name>m" + QByteArray::number(i) + "</name><value><int>" + QByteArray::number(i) +
                "</int></value></member>";
    return body + "</struct></value></param></params></methodResponse>";
}

// Also checks that the reply is a value and not a Fault. nsecsElapsed gives finer resolution than
// the milliseconds of elapsed.
double secondsToDecode(const QByteArray& body) {
    QElapsedTimer timer;
    timer.start();
    const XmlRpcResponse decoded = MyXmlRpc::decodeResponseBody(body);
    EXPECT_TRUE(std::holds_alternative<XmlRpcValue>(decoded));
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

// Decoding time grows with the size of the reply, not with its square, also for one wide struct.
TEST(MyXmlRpcCodec, AWideStructDecodesInTimeProportionalToItsSize) {
    const QByteArray hundredThousand = structReply(100'000);
    const XmlRpcStruct decoded =
        std::get<XmlRpcValue>(MyXmlRpc::decodeResponseBody(hundredThousand)).asStruct();
    ASSERT_EQ(decoded.size(), 100'000u);
    // The last member, m99999, must come out last with its own value.
    EXPECT_EQ(decoded.members()[99'999], XmlRpcStruct::Member(QStringLiteral("m99999"), 99'999));
    const double t = secondsToDecode(hundredThousand);
    EXPECT_LT(t, 15.0) << "100,000 members took " << t << " s"; // 0.3 s on a loaded machine, 39 s before
    // Eight times the members: about eight times the time, far from the sixty-four of a quadratic
    // decoder (the margin leaves room for a sanitized build's allocator).
    // The best of rounds taken in turns, so that a busy moment of the machine does not count.
    const QByteArray small = structReply(12'500);
    const QByteArray& large = hundredThousand;
    double t1 = 1e9;
    double t8 = 1e9;
    // Each round decodes both sizes one after the other, and the fastest of three rounds is kept
    // for each size.
    for (int round = 0; round < 3; ++round) {
        t1 = std::min(t1, secondsToDecode(small));
        t8 = std::min(t8, secondsToDecode(large));
    }
    // A linear decoder gives a ratio near 8 and a quadratic one near 64. The bound of 24 allows
    // three times the linear ratio.
    EXPECT_LT(t8 / t1, 24.0) << "8 times the members took " << t8 / t1 << " times as long";

    // A repeated name keeps its first place and takes the last value.
    EXPECT_EQ(decodedValue("<value><struct><member><name>a</name><value>1</value></member><member><name>b"
                           "</name><value>2</value></member><member><name>a</name><value>3</value></member>"
                           "</struct></value>"),
              XmlRpcValue(XmlRpcStruct{{"a", "3"}, {"b", "2"}}));
}
