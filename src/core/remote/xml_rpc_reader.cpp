// The reply decoder of MyXmlRpc: a single pass of QXmlStreamReader straight into values.
#include "core/remote/xml_rpc_reader.h"

#include "core/misc/text.h"

#include <QHash>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace remote {

namespace {

// Size of each piece of the body decoded and handed to the XML reader; a 150 KiB body goes in as
// 64, 64 and 22 KiB.
constexpr qsizetype kChunkBytes = 64 * 1024;

// A value that no codec accepts. Inside a fault, such a member is ignored unless it is one the fault
// needs; every other failure ends the decoding.
class CodecError : public XmlRpcError {
public:
    using XmlRpcError::XmlRpcError;
};

// Throws CodecError rather than plain XmlRpcError, so readMember can tolerate a bad member value
// inside a fault.
[[noreturn]] void badContent(QLatin1String element, const QString& expected, const QString& text) {
    throw CodecError(QStringLiteral("The element <%1> must contain %2. Not \"%3\"")
                         .arg(element, expected, misc::leftText(text, 100)));
}

// The markers are negative so they never meet a sextet value from 0 to 63; feed() treats v >= 0 as
// data.
constexpr int kInvalid = -1;
constexpr int kSpace = -2;
constexpr int kPad = -3;

// The value of each ASCII character in base64 text.
constexpr std::array<int, 128> makeSextets() {
    // Zero-initialised and then filled with kInvalid, so every ASCII code not set below is
    // refused.
    std::array<int, 128> t{};
    for (int& v : t)
        v = kInvalid;
    for (int i = 0; i < 26; ++i) {
        t[std::size_t('A' + i)] = i;
        t[std::size_t('a' + i)] = 26 + i;
    }
    for (int i = 0; i < 10; ++i)
        t[std::size_t('0' + i)] = 52 + i;
    t['+'] = 62;
    t['/'] = 63;
    t[' '] = t['\t'] = t['\n'] = t['\r'] = t['\f'] = t['\v'] = kSpace;
    t['='] = kPad;
    return t;
}
// Built at compile time and indexed only with code units below 128.
constexpr std::array<int, 128> kSextets = makeSextets();

// Base64 text decoded as it is read: every whitespace character is skipped; anything else outside the
// alphabet, data after the padding or a length no bytes can have is refused.
class Base64Decoder {
public:
    // May be called once per text piece; the bits of an unfinished group carry over between calls,
    // so a group split across XML text chunks still decodes.
    void feed(QStringView text) {
        // Room for the most the text can hold; trimmed in finish().
        const qsizetype start = m_size;
        // Up to 3 sextets may be carried from an earlier call: 3 carried and 5 new make 8 sextets,
        // 6 bytes, and 5 / 4 * 3 + 3 is also 6.
        m_bytes.resize(start + text.size() / 4 * 3 + 3);
        char* out = m_bytes.data() + start;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            // Non-ASCII whitespace is skipped as well; any other non-ASCII character is invalid.
            const int v = u < 128 ? kSextets[u] : c.isSpace() ? kSpace : kInvalid;
            if (v >= 0) {
                // A data character after padding has begun, or after the closing group, is
                // refused.
                if (m_done || m_padding > 0)
                    fail();
                // Four sextets fill 24 bits, written as three bytes once the fourth arrives.
                m_bits = (m_bits << 6) | quint32(v);
                if (++m_count == 4) {
                    *out++ = char(m_bits >> 16);
                    *out++ = char(m_bits >> 8);
                    *out++ = char(m_bits);
                    m_bits = 0;
                    m_count = 0;
                }
            } else if (v == kSpace) {
                continue;
            } else if (v == kPad && !m_done && m_count >= 2) {
                // Padding completes a group at four characters, so two sextets need two '=' and
                // three need one; the partial group is then written and decoding ends.
                if (m_count + ++m_padding == 4) {
                    out = putGroup(out);
                    m_done = true;
                }
            } else {
                // Any other character fails, '=' before two sextets of a group or after the end
                // included.
                fail();
            }
        }
        m_size = out - m_bytes.data();
    }

    // Called once after all text. An unpadded end of 2 or 3 sextets still yields its 1 or 2 bytes;
    // a lone leftover sextet or incomplete padding cannot form a byte and fails; no text gives
    // empty bytes.
    QByteArray finish() {
        if (!m_done) {
            if (m_padding > 0 || m_count == 1)
                fail();
            // Room for the at most 2 bytes of the final partial group.
            m_bytes.resize(m_size + 3);
            m_size = putGroup(m_bytes.data() + m_size) - m_bytes.data(); // an unpadded end
        }
        m_bytes.resize(m_size);
        return std::move(m_bytes);
    }

private:
    // The bytes of an incomplete group of 2 or 3 sextets (missing ones count as zero).
    char* putGroup(char* out) {
        if (m_count >= 2) {
            // Moves the sextets to the top of the 24 bits as if the missing ones were zero: 2
            // sextets shift up 12 bits and give one byte, 3 shift up 6 and give two.
            const quint32 group = m_bits << (6 * (4 - m_count));
            *out++ = char(group >> 16);
            if (m_count == 3)
                *out++ = char(group >> 8);
        }
        m_bits = 0;
        return out;
    }

    [[noreturn]] static void fail() {
        throw CodecError(QStringLiteral("The element <base64> must contain base64 text"));
    }

    QByteArray m_bytes;
    qsizetype m_size = 0; // bytes decoded so far; m_bytes may be longer
    // Sextets of the current group, the newest in the low bits.
    quint32 m_bits = 0;
    int m_count = 0;   // sextets of the current group
    int m_padding = 0; // '=' after them
    // Set once padding closes the last group; from then on only whitespace may follow.
    bool m_done = false;
};

// Holds body and limits by reference, so both must outlive the reader. Input reaches
// QXmlStreamReader only as next() asks for it. Each private read method starts just after an
// element start and returns after that element's end.
class DocumentReader {
public:
    DocumentReader(const QByteArray& body, const ReplyLimits& limits)
        : m_body(body)
        , m_limits(limits) {}

    // Only the first <params> and first <fault> under the root are decoded. A repeat is skipped
    // but still counts, so having both kinds fails once the rest of the document has been checked.
    XmlRpcResponse readResponse() {
        openRoot(QLatin1String("methodResponse"));
        bool sawParams = false;
        bool sawFault = false;
        std::optional<XmlRpcValue> value;
        std::optional<Fault> fault;
        for (Token t; (t = next()) != Token::End;) {
            if (t != Token::Start)
                continue;
            if (m_xml.name() == u"params" && !sawParams) {
                sawParams = true;
                value = readParams();
            } else if (m_xml.name() == u"fault" && !sawFault) {
                sawFault = true;
                fault = readFault();
            } else {
                sawParams = sawParams || m_xml.name() == u"params";
                sawFault = sawFault || m_xml.name() == u"fault";
                skipElement();
            }
        }
        // Trailing content is checked before the structural errors below, so a malformed document
        // reports its XML error first.
        readToEnd();
        if (sawParams && sawFault)
            throw XmlRpcError(QStringLiteral("The <methodResponse> holds both <params> and <fault>"));
        if (sawParams) {
            // readParams gives nothing when no <param> holds a <value>, as with an empty
            // <params/>.
            if (!value)
                throw XmlRpcError(QStringLiteral("The <params> of the reply hold no <param> with a <value>"));
            return std::move(*value);
        }
        if (fault)
            return std::move(*fault);
        throw XmlRpcError(QStringLiteral("The <methodResponse> holds neither <params> nor <fault>"));
    }

    // Unlike readResponse, every <param> is kept in order and one without a <value> is an error; a
    // second <methodName> or <params> is skipped silently, and a call without <params> has an
    // empty list.
    XmlRpcCall readCall() {
        openRoot(QLatin1String("methodCall"));
        XmlRpcCall call;
        bool sawName = false;
        bool sawParams = false;
        for (Token t; (t = next()) != Token::End;) {
            if (t != Token::Start)
                continue;
            if (m_xml.name() == u"methodName" && !sawName) {
                sawName = true;
                call.methodName = innerText();
            } else if (m_xml.name() == u"params" && !sawParams) {
                sawParams = true;
                for (Token param; (param = next()) != Token::End;) {
                    if (param != Token::Start)
                        continue;
                    if (m_xml.name() != u"param") {
                        skipElement();
                        continue;
                    }
                    std::optional<XmlRpcValue> value = readFirstValue();
                    if (!value)
                        throw XmlRpcError(QStringLiteral("A <param> of the call holds no <value>"));
                    call.params.push_back(std::move(*value));
                }
            } else {
                skipElement();
            }
        }
        readToEnd();
        if (!sawName)
            throw XmlRpcError(QStringLiteral("The <methodCall> holds no <methodName>"));
        return call;
    }

private:
    enum class Token { Start, End, Text };

    // The next element start, element end or character data; the rest of the document (comments,
    // processing instructions) is passed over. The end of the document is an error here: every
    // caller is inside an element.
    Token next() {
        for (;;) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
                // m_depth counts every open element, the root included; a start beyond
                // maxElementDepth fails before its content is read.
                if (++m_depth > m_limits.maxElementDepth)
                    throw XmlRpcError(QStringLiteral("The XML reply nests elements deeper than %1 levels")
                                          .arg(m_limits.maxElementDepth));
                return Token::Start;
            case QXmlStreamReader::EndElement:
                --m_depth;
                return Token::End;
            case QXmlStreamReader::Characters:
                return Token::Text;
            case QXmlStreamReader::DTD:
                // An internal subset could declare entities that expand into markup.
                throw XmlRpcError(QStringLiteral("The reply declares a document type, which XML-RPC "
                                                 "replies do not have"));
            case QXmlStreamReader::EntityReference:
                throw XmlRpcError(QStringLiteral("The reply refers to an undeclared entity"));
            case QXmlStreamReader::Invalid:
                // The reader starts with no data, so the first read ends here and pulls the first
                // chunk; each later chunk is added when the reader runs dry, until the body is
                // used up.
                if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && feed())
                    continue;
                // notWellFormed never returns, so control never falls into the next case.
                notWellFormed();
            case QXmlStreamReader::EndDocument:
                // An end of document inside an element may come with no reader error, which
                // notWellFormed covers with its own text.
                notWellFormed();
            default:
                // The XML declaration, the document start, comments and processing instructions
                // are passed over.
                continue;
            }
        }
    }

    // Hands the reader the next piece of the body, decoded here so that a declared encoding is
    // never used; false when all was given.
    bool feed() {
        if (m_fed >= m_body.size())
            return false;
        const qsizetype n = std::min(kChunkBytes, m_body.size() - m_fed);
        // QStringDecoder keeps state, so a UTF-8 sequence cut at a chunk boundary is completed by
        // the next chunk.
        m_xml.addData(QString(m_utf8(QByteArrayView(m_body).sliced(m_fed, n))));
        m_fed += n;
        return true;
    }

    // Reads up to the start of the root element, which must be `name`.
    void openRoot(QLatin1String name) {
        // Checked on the raw size before anything is parsed; the message shows whole MiB, so the
        // default limit prints 64.
        if (m_body.size() > m_limits.maxBytes)
            throw XmlRpcError(
                QStringLiteral("The XML reply is larger than %1 MiB").arg(m_limits.maxBytes / (1024 * 1024)));
        Token t = next();
        // Text before the root, such as whitespace, is passed over.
        while (t == Token::Text)
            t = next();
        if (t == Token::Start && m_xml.name() == name)
            return;
        // A wrong root is still read to its end and the rest checked, so a malformed document
        // reports the XML error instead of the missing root.
        if (t == Token::Start)
            skipElement();
        readToEnd();
        throw XmlRpcError(QStringLiteral("The reply holds no <%1> element").arg(name));
    }

    [[noreturn]] void notWellFormed() const {
        const QString why = m_xml.error() == QXmlStreamReader::NoError
                                ? QStringLiteral("Premature end of document.")
                                : m_xml.errorString();
        throw XmlRpcError(QStringLiteral("The reply is not well-formed XML: %1 (line %2, column %3)")
                              .arg(why)
                              .arg(m_xml.lineNumber())
                              .arg(m_xml.columnNumber()));
    }

    // After the root element: only the end of the document may follow.
    void readToEnd() {
        for (;;) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::EndDocument:
                return;
            case QXmlStreamReader::Invalid:
                if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && feed())
                    continue;
                notWellFormed();
            // A second top-level element, or a document type after the root, is refused.
            case QXmlStreamReader::StartElement:
            case QXmlStreamReader::DTD:
                notWellFormed();
            default:
                continue;
            }
        }
    }

    // After an element start: passes over everything up to its end.
    void skipElement() {
        // Starts raise and ends lower the count; next() still enforces the depth limit and
        // well-formedness inside the skipped part.
        for (int open = 1; open > 0;) {
            const Token t = next();
            if (t == Token::Start)
                ++open;
            else if (t == Token::End)
                --open;
        }
    }

    // After an element start: the text of all its descendants, up to its end.
    QString innerText() {
        QString text;
        // Markup is dropped and only text kept: <string>a<b>c</b>d</string> gives "acd".
        for (int open = 1; open > 0;) {
            const Token t = next();
            if (t == Token::Text)
                text += m_xml.text();
            else
                open += t == Token::Start ? 1 : -1;
        }
        return text;
    }

    // After the start of a "value": its first child element decoded, or else its text.
    XmlRpcValue readValue() {
        // m_valueDepth counts open <value> elements. A throw leaves it raised; readMember restores
        // it where it catches.
        if (++m_valueDepth > m_limits.maxValueDepth)
            throw XmlRpcError(QStringLiteral("The XML reply nests values deeper than %1 levels")
                                  .arg(m_limits.maxValueDepth));
        QString text;
        std::optional<XmlRpcValue> value;
        // Text counts only until the first typed child, and later children are skipped, so
        // <value><int>1</int><int>2</int></value> gives 1.
        for (Token t; (t = next()) != Token::End;) {
            if (t == Token::Text) {
                if (!value)
                    text += m_xml.text();
            } else if (value) {
                skipElement();
            } else {
                value = readTyped();
            }
        }
        --m_valueDepth;
        // With no typed child the text itself is the string, whitespace kept: <value> ab </value>
        // gives " ab ".
        return value ? std::move(*value) : XmlRpcValue(std::move(text));
    }

    // After the start of a type element: the value it holds.
    XmlRpcValue readTyped() {
        // element views the reader's current token, so it is only compared before any call reads
        // on; readInt gets its own copy of the name for its message.
        const QStringView element = m_xml.name();
        if (element == u"string")
            return innerText();
        if (element == u"int" || element == u"i4")
            return readInt(element == u"int" ? QLatin1String("int") : QLatin1String("i4"));
        if (element == u"double")
            return readDouble();
        if (element == u"boolean")
            return readBool();
        if (element == u"struct")
            return readStruct();
        if (element == u"array")
            return readArray();
        if (element == u"base64")
            return readBase64();
        if (element == u"dateTime.iso8601")
            return readDateTime();
        // An unknown type throws CodecError, which a fault member other than faultCode and
        // faultString tolerates.
        throw CodecError(QStringLiteral("No decoder to decode the value <%1>").arg(element));
    }

    XmlRpcValue readInt(QLatin1String element) {
        const QString text = innerText();
        bool ok = false;
        // Parsed as 64 bits so an overflow is seen: 2147483648 parses but fails the 32-bit check.
        // Whitespace around the digits is allowed.
        const qint64 i = text.trimmed().toLongLong(&ok);
        if (!ok || i < std::numeric_limits<qint32>::min() || i > std::numeric_limits<qint32>::max())
            badContent(element, QStringLiteral("a 32-bit integer"), text);
        return i;
    }

    XmlRpcValue readDouble() {
        const QString text = innerText();
        bool ok = false;
        const double d = text.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(d))
            badContent(QLatin1String("double"), QStringLiteral("a finite number"), text);
        return d;
    }

    XmlRpcValue readBool() {
        const QString text = innerText();
        // Compared without trimming, so " 1" or "true" is refused.
        if (text == u"1")
            return true;
        if (text == u"0")
            return false;
        badContent(QLatin1String("boolean"), QStringLiteral("0 or 1"), text);
    }

    // The XML-RPC form of ISO 8601, or the extended one.
    XmlRpcValue readDateTime() {
        const QString text = innerText();
        const QString trimmed = text.trimmed();
        // The compact form without date separators is tried first, then Qt's ISO form with
        // optional milliseconds; the trimmed text is parsed but the untrimmed one is quoted in the
        // error.
        QDateTime dt = QDateTime::fromString(trimmed, QStringLiteral("yyyyMMdd'T'HH:mm:ss"));
        if (!dt.isValid())
            dt = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
        if (!dt.isValid())
            badContent(QLatin1String("dateTime.iso8601"), QStringLiteral("an ISO-8601 date-time"), text);
        return dt;
    }

    XmlRpcValue readBase64() {
        Base64Decoder decoder;
        // The text of all descendants goes to the decoder piece by piece, as the reader delivers
        // it.
        for (int open = 1; open > 0;) {
            const Token t = next();
            if (t == Token::Text)
                decoder.feed(m_xml.text());
            else
                open += t == Token::Start ? 1 : -1;
        }
        return Base64Value::fromBytes(decoder.finish());
    }

    // Members in document order; a name given twice keeps its first place and its last value.
    XmlRpcValue readStruct() {
        std::vector<XmlRpcStruct::Member> members;
        // Maps a name to its index in members so a repeat is found at once: a=1, b=2, a=3 gives
        // [a: 3, b: 2].
        QHash<QString, std::size_t> position;
        for (Token t; (t = next()) != Token::End;) {
            if (t != Token::Start)
                continue;
            if (m_xml.name() != u"member") {
                skipElement();
                continue;
            }
            auto [name, value] = readMember(false);
            const auto at = position.constFind(name);
            if (at != position.constEnd()) {
                members[*at].second = std::move(value);
            } else {
                position.insert(name, members.size());
                members.emplace_back(std::move(name), std::move(value));
            }
        }
        // The hash has already made the names unique, so the list is taken without a further
        // check.
        return XmlRpcStruct::fromUniqueMembers(std::move(members));
    }

    // After the start of a "member": its first "name" and first "value", in either order. In a
    // fault, a value that does not decode is only an error for faultCode and faultString.
    std::pair<QString, XmlRpcValue> readMember(bool inFault) {
        std::optional<QString> name;
        std::optional<XmlRpcValue> value;
        std::optional<CodecError> valueError;
        for (Token t; (t = next()) != Token::End;) {
            if (t != Token::Start)
                continue;
            // Only the first <name> and the first <value> are read; later ones are skipped,
            // including after a value that failed.
            if (m_xml.name() == u"name" && !name) {
                name = innerText();
            } else if (m_xml.name() == u"value" && !value && !valueError) {
                // Outside a fault every error propagates unchanged.
                if (!inFault) {
                    value = readValue();
                    continue;
                }
                // m_depth already counts this <value>. After a codec error, reading on until
                // m_depth drops below it leaves the reader just past the value's end, and
                // m_valueDepth returns to its level before the value.
                const int depth = m_depth;
                const int valueDepth = m_valueDepth;
                try {
                    value = readValue();
                } catch (const CodecError& e) {
                    valueError = e;
                    while (m_depth >= depth)
                        next();
                    m_valueDepth = valueDepth;
                }
            } else {
                skipElement();
            }
        }
        if (!name || (!value && !valueError))
            throw XmlRpcError(inFault ? QStringLiteral("A fault member must hold a <name> and a <value>")
                                      : QStringLiteral("A struct member must hold a <name> and a <value>"));
        if (valueError) {
            // faultCode and faultString must decode, so their codec error is rethrown.
            if (*name == u"faultCode" || *name == u"faultString")
                throw *valueError;
            // Any other member whose value failed becomes a null value.
            value = XmlRpcValue();
        }
        return {std::move(*name), std::move(*value)};
    }

    XmlRpcValue readArray() {
        XmlRpcList items;
        bool sawData = false;
        for (Token t; (t = next()) != Token::End;) {
            if (t != Token::Start)
                continue;
            // Only the first <data> is read, and other children are skipped; inside it only
            // <value> children are kept.
            if (m_xml.name() != u"data" || sawData) {
                skipElement();
                continue;
            }
            sawData = true;
            for (Token item; (item = next()) != Token::End;) {
                if (item != Token::Start)
                    continue;
                if (m_xml.name() == u"value")
                    items.push_back(readValue());
                else
                    skipElement();
            }
        }
        // A CodecError, so a fault member holding such an array is tolerated.
        if (!sawData)
            throw CodecError(QStringLiteral("The element <array> must hold a <data> element"));
        return items;
    }

    // After the start of "params": the first value of the first "param".
    std::optional<XmlRpcValue> readParams() {
        std::optional<XmlRpcValue> value;
        bool sawParam = false;
        for (Token t; (t = next()) != Token::End;) {
            if (t != Token::Start)
                continue;
            // Only the first <param> is read, and only its first <value>.
            if (m_xml.name() != u"param" || sawParam) {
                skipElement();
                continue;
            }
            sawParam = true;
            value = readFirstValue();
        }
        return value;
    }

    // After the start of an element: its first "value" child decoded, the rest passed over.
    std::optional<XmlRpcValue> readFirstValue() {
        std::optional<XmlRpcValue> value;
        for (Token t; (t = next()) != Token::End;) {
            if (t != Token::Start)
                continue;
            if (m_xml.name() == u"value" && !value)
                value = readValue();
            else
                skipElement();
        }
        return value;
    }

    // After the start of "fault": its value's struct with faultCode and faultString; other members
    // are ignored.
    Fault readFault() {
        std::optional<qint64> code;
        std::optional<QString> text;
        bool sawStruct = false;
        bool sawValue = false;
        for (Token t; (t = next()) != Token::End;) {
            if (t != Token::Start)
                continue;
            // Only the first <value> is read, and within it only the first <struct>.
            if (m_xml.name() != u"value" || sawValue) {
                skipElement();
                continue;
            }
            sawValue = true;
            for (Token inner; (inner = next()) != Token::End;) {
                if (inner != Token::Start)
                    continue;
                if (m_xml.name() != u"struct" || sawStruct) {
                    skipElement();
                    continue;
                }
                sawStruct = true;
                for (Token member; (member = next()) != Token::End;) {
                    if (member != Token::Start)
                        continue;
                    if (m_xml.name() != u"member") {
                        skipElement();
                        continue;
                    }
                    // Read with inFault set. A later faultCode or faultString replaces an earlier
                    // one, and members with other names are dropped.
                    auto [name, value] = readMember(true);
                    if (name == u"faultCode") {
                        // Only an <int> or <i4> value holds a qint64, so a code given as <double>
                        // or as text is refused.
                        if (!value.get<qint64>())
                            throw XmlRpcError(QStringLiteral("The faultCode must be an integer, not %1")
                                                  .arg(value.toString()));
                        code = *value.get<qint64>();
                    } else if (name == u"faultString") {
                        // A <value> holding plain text also decodes as a string and is accepted.
                        if (!value.get<QString>())
                            throw XmlRpcError(QStringLiteral("The faultString must be a text, not %1")
                                                  .arg(value.toString()));
                        text = *value.get<QString>();
                    }
                }
            }
        }
        if (!sawStruct)
            throw XmlRpcError(QStringLiteral("The fault of the reply holds no <value> with a <struct>"));
        if (!code || !text)
            throw XmlRpcError(QStringLiteral("The fault of the reply lacks its faultCode or faultString"));
        return Fault(int(*code), *text); // an <int> has 32 bits
    }

    const QByteArray& m_body;
    const ReplyLimits& m_limits;
    QXmlStreamReader m_xml;
    QStringDecoder m_utf8{QStringDecoder::Utf8};
    // Bytes of m_body already handed to m_xml.
    qsizetype m_fed = 0;
    // Open elements of any name.
    int m_depth = 0;
    // Open <value> elements.
    int m_valueDepth = 0;
};

} // namespace

// Each call reads with a fresh reader, so nothing carries over between calls.
XmlRpcResponse decodeReply(const QByteArray& body, const ReplyLimits& limits) {
    return DocumentReader(body, limits).readResponse();
}

XmlRpcCall decodeCall(const QByteArray& body, const ReplyLimits& limits) {
    return DocumentReader(body, limits).readCall();
}

} // namespace remote
