#include "core/remote/credentials.h"
#include "core/remote/my_xml_rpc.h"

#include <QXmlStreamWriter>
#include <gtest/gtest.h>

using namespace remote;

namespace {

QString encoded(const XmlRpcValue& value) {
    QString out;
    QXmlStreamWriter w(&out);
    MyXmlRpc::encode(w, value);
    return out;
}

XmlRpcValue decodedValue(const QByteArray& valueXml) {
    const XmlDocument doc = parseXml(valueXml);
    return MyXmlRpc::decode(MyXmlRpc::getValueContent(*doc.root.firstChildElement(QLatin1String("value"))));
}

QByteArray response(const QByteArray& valueXml) {
    return "<?xml version='1.0'?><methodResponse><params><param>" + valueXml +
           "</param></params></methodResponse>";
}

QByteArray faultResponse(const QByteArray& members) {
    return "<methodResponse><fault><value><struct>" + members + "</struct></value></fault></methodResponse>";
}

std::string failureOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const XmlRpcError& e) {
        return e.what();
    }
    return "no failure";
}

QDateTime dateTime(int y, int mo, int d, int h, int mi, int s) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

} // namespace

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
    EXPECT_EQ(MyXmlRpc::convertMethodCall(QStringLiteral("ping"), {}),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><methodCall><methodName>ping</methodName>"
                         "</methodCall>"));
}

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

TEST(MyXmlRpcCodec, ValuesWithoutEncoderFail) {
    for (const XmlRpcValue& v : {XmlRpcValue(), XmlRpcValue(qint64(2147483648LL)),
                                 XmlRpcValue(qint64(-2147483649LL)), XmlRpcValue(XmlRpcList{XmlRpcValue()})})
        EXPECT_EQ(failureOf([&] { encoded(v); }).rfind("No encoder to encode the value", 0), 0u)
            << v.toString().toStdString();
    EXPECT_EQ(failureOf([] {
                  MyXmlRpc::convertMethodCall("x", {XmlRpcStruct{{"big", qint64(1) << 40}}});
              }).rfind("No encoder to encode the value", 0),
              0u);
}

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
    const XmlRpcValue s = decodedValue("<value><struct><member><name>z</name><value>1</value></member>"
                                       "<member><name>a</name><value>2</value></member></struct></value>");
    EXPECT_EQ(s.asStruct().members().front().first, QStringLiteral("z"));
}

TEST(MyXmlRpcCodec, BadElementsFailWithTheirMessages) {
    EXPECT_EQ(failureOf([] { decodedValue("<value><boolean>yes</boolean></value>"); }),
              "The element <boolean> must contain 0 or 1. Not \"yes\"");
    EXPECT_EQ(
        failureOf([] { decodedValue("<value><nil/></value>"); }).rfind("No decoder to decode the value", 0),
        0u);
    EXPECT_EQ(failureOf([] {
                  decodedValue("<value><i8>1</i8></value>");
              }).rfind("No decoder to decode the value", 0),
              0u);
    EXPECT_NE(failureOf([] { decodedValue("<value><int>1.5</int></value>"); }), "no failure");
    EXPECT_NE(
        failureOf([] { decodedValue("<value><struct><member><value>1</value></member></struct></value>"); }),
        "no failure");
}

TEST(MyXmlRpcCodec, StructsAndListsRoundTrip) {
    const XmlRpcValue v =
        XmlRpcStruct{{"ops", XmlRpcList{"{\"kind\":\"a\"}", "ř"}},
                     {"seq", 12},
                     {"more", false},
                     {"nested", XmlRpcStruct{{"b", 1.5}, {"a", Base64Value::fromBytes("xyz")}}}};
    const QByteArray doc = response("<value>" + encoded(v).toUtf8() + "</value>");
    EXPECT_EQ(std::get<XmlRpcValue>(MyXmlRpc::decodeResponseBody(doc)), v);
}

TEST(MyXmlRpcCodec, FaultResponses) {
    const XmlRpcResponse fault = MyXmlRpc::decodeResponseBody(
        faultResponse("<member><name>faultString</name><value><string>Špatné heslo</string></value></member>"
                      "<member><name>extra</name><value><nil/></value></member>"
                      "<member><name>faultCode</name><value><int>1001</int></value></member>"));
    EXPECT_EQ(std::get<Fault>(fault), Fault(1001, QStringLiteral("Špatné heslo")));

    for (const QByteArray& bad : {
             faultResponse("<member><name>faultCode</name><value><int>1</int></value></member>"),
             faultResponse("<member><name>faultCode</name><value>1</value></member>"
                           "<member><name>faultString</name><value>x</value></member>"),
             faultResponse("<member><value><int>1</int></value></member>"),
             QByteArray("<methodResponse><fault></fault></methodResponse>"),
         })
        EXPECT_NE(failureOf([&] { MyXmlRpc::decodeResponseBody(bad); }), "no failure") << bad.constData();
}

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
    };
    for (const auto& c : cases)
        EXPECT_EQ(failureOf([&] { MyXmlRpc::decodeResponseBody(c.body); }).rfind(c.messageStart, 0), 0u)
            << c.body.constData() << " -> " << failureOf([&] { MyXmlRpc::decodeResponseBody(c.body); });
}

TEST(MyXmlRpcCodec, NestingAndSizeLimits) {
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
    EXPECT_EQ(failureOf([&] {
                  MyXmlRpc::decodeResponseBody(QByteArray("<a>").repeated(1000));
              }).rfind("The XML reply nests elements deeper than", 0),
              0u);

    QByteArray big = response("<value><string>" + QByteArray(64 * 1024 * 1024, 'x') + "</string></value>");
    EXPECT_EQ(failureOf([&] { MyXmlRpc::decodeResponseBody(big); }), "The XML reply is larger than 64 MiB");
}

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
}
