// The value encoders of MyXmlRpc and the document shape of a call; replies are read by
// xml_rpc_reader.cpp.
#include "core/remote/my_xml_rpc.h"

#include <QLocale>
#include <QXmlStreamWriter>

#include <array>
#include <limits>

namespace remote {

namespace {

// The first UTF-16 unit at which a text stops being XML character data (a control character other
// than tab, line feed and carriage return, an unpaired surrogate, U+FFFE or U+FFFF), or -1.
qsizetype firstNonXmlChar(const QString& text) {
    // Scans UTF-16 units one at a time. For the text a, U+0001, b it returns 1; a high surrogate
    // in the last position is returned, since nothing follows to pair with it.
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text.at(i).unicode();
        // The common case: every unit from space up to the surrogate range is allowed.
        if (u >= 0x20 && u < 0xd800)
            continue;
        if (u == '\t' || u == '\n' || u == '\r' || (u >= 0xe000 && u < 0xfffe))
            continue;
        // A high surrogate followed by a low one is a valid pair, and both units are skipped. A
        // low surrogate reaching this point has no high one before it and is returned.
        if (u >= 0xd800 && u < 0xdc00 && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        return i;
    }
    return -1;
}

// The writer would drop such a character, or leave a body no XML reader accepts.
void checkXmlText(const QString& text) {
    const qsizetype at = firstNonXmlChar(text);
    if (at < 0)
        return;
    // The unit is written as four uppercase hex digits, so 0x1 reads U+0001 in the message.
    const QString unit = QStringLiteral("%1").arg(text.at(at).unicode(), 4, 16, QLatin1Char('0')).toUpper();
    throw XmlRpcError(QStringLiteral("No encoder to encode the value: the text holds U+%1 at position %2, "
                                     "which XML cannot carry")
                          .arg(unit)
                          .arg(at));
}

void writeText(QXmlStreamWriter& w, const QString& element, const QString& text) {
    checkXmlText(text);
    w.writeTextElement(element, text);
}

struct ValueEncoder {
    bool (*canEncode)(const XmlRpcValue&);
    void (*encode)(QXmlStreamWriter&, const XmlRpcValue&);
};

// Year, month and day run together, then T and the time with colons, with no zone or fraction.
const QString dateTimeBasicFormat = QStringLiteral("yyyyMMdd'T'HH:mm:ss");

// 1: floating-point number
const ValueEncoder doubleEncoder{
    [](const XmlRpcValue& v) { return v.type() == XmlRpcValue::Type::Double; },
    [](QXmlStreamWriter& w, const XmlRpcValue& v) {
        // Writes the shortest text that reads back as the same double.
        w.writeTextElement(QStringLiteral("double"),
                           QString::number(v.asDouble(), 'g', QLocale::FloatingPointShortest));
    },
};

// 2: 32-bit integer
const ValueEncoder intEncoder{
    [](const XmlRpcValue& v) {
        // Only 64-bit integers within the 32-bit range pass. A larger one is left to the later
        // encoders, none of which tests for an integer, so encode throws for it.
        const qint64* i = v.get<qint64>();
        return i && *i >= std::numeric_limits<qint32>::min() && *i <= std::numeric_limits<qint32>::max();
    },
    [](QXmlStreamWriter& w, const XmlRpcValue& v) {
        w.writeTextElement(QStringLiteral("int"), QString::number(v.asInt()));
    },
};

// 3: boolean
const ValueEncoder boolEncoder{
    [](const XmlRpcValue& v) { return v.type() == XmlRpcValue::Type::Bool; },
    [](QXmlStreamWriter& w, const XmlRpcValue& v) {
        w.writeTextElement(QStringLiteral("boolean"), v.asBool() ? QStringLiteral("1") : QStringLiteral("0"));
    },
};

// 4: text
const ValueEncoder stringEncoder{
    [](const XmlRpcValue& v) { return v.type() == XmlRpcValue::Type::String; },
    [](QXmlStreamWriter& w, const XmlRpcValue& v) { writeText(w, QStringLiteral("string"), v.asString()); },
};

// 5: date-time, in the XML-RPC form of ISO 8601
const ValueEncoder dateTimeEncoder{
    [](const XmlRpcValue& v) { return v.type() == XmlRpcValue::Type::DateTime; },
    [](QXmlStreamWriter& w, const XmlRpcValue& v) {
        w.writeTextElement(QStringLiteral("dateTime.iso8601"), v.asDateTime().toString(dateTimeBasicFormat));
    },
};

// 6: bytes as base64 text
const ValueEncoder base64Encoder{
    [](const XmlRpcValue& v) { return v.type() == XmlRpcValue::Type::Base64; },
    [](QXmlStreamWriter& w, const XmlRpcValue& v) {
        writeText(w, QStringLiteral("base64"), v.asBase64().base64String());
    },
};

// 7: struct, members in order
const ValueEncoder structEncoder{
    [](const XmlRpcValue& v) { return v.type() == XmlRpcValue::Type::Struct; },
    [](QXmlStreamWriter& w, const XmlRpcValue& v) {
        w.writeStartElement(QStringLiteral("struct"));
        // Members are written in the order the struct holds them. Each value goes back through
        // encode, so a nested value that cannot be written throws from inside.
        for (const auto& [name, value] : v.asStruct().members()) {
            w.writeStartElement(QStringLiteral("member"));
            // Member names get the same XML check as texts.
            writeText(w, QStringLiteral("name"), name);
            w.writeStartElement(QStringLiteral("value"));
            MyXmlRpc::encode(w, value);
            w.writeEndElement();
            w.writeEndElement();
        }
        w.writeEndElement();
    },
};

// 8: list
const ValueEncoder listEncoder{
    [](const XmlRpcValue& v) { return v.type() == XmlRpcValue::Type::List; },
    [](QXmlStreamWriter& w, const XmlRpcValue& v) {
        w.writeStartElement(QStringLiteral("array"));
        w.writeStartElement(QStringLiteral("data"));
        // Each item is wrapped in its own value element inside data.
        for (const XmlRpcValue& item : v.asList()) {
            w.writeStartElement(QStringLiteral("value"));
            MyXmlRpc::encode(w, item);
            w.writeEndElement();
        }
        w.writeEndElement();
        w.writeEndElement();
    },
};

// Encoders are tried in this order, and the first whose test accepts a value writes it.
const std::array<const ValueEncoder*, 8> encoders = {&doubleEncoder, &intEncoder,      &boolEncoder,
                                                     &stringEncoder, &dateTimeEncoder, &base64Encoder,
                                                     &structEncoder, &listEncoder};

} // namespace

void MyXmlRpc::encode(QXmlStreamWriter& writer, const XmlRpcValue& value) {
    for (const ValueEncoder* encoder : encoders) {
        if (encoder->canEncode(value)) {
            encoder->encode(writer, value);
            return;
        }
    }
    // Reached when no test accepts the value, for example an integer outside the 32-bit range.
    throw XmlRpcError(QStringLiteral("No encoder to encode the value %1").arg(value.toString()));
}

QByteArray MyXmlRpc::convertMethodCall(const QString& methodName, const XmlRpcList& params) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    // No whitespace is added between elements, so the body holds only what the encoders write.
    w.setAutoFormatting(false);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeStartElement(QStringLiteral("methodCall"));
    // The method name goes through the same XML check as texts.
    writeText(w, QStringLiteral("methodName"), methodName);
    // With no parameters, the params element is left out.
    if (!params.empty()) {
        w.writeStartElement(QStringLiteral("params"));
        for (const XmlRpcValue& param : params) {
            w.writeStartElement(QStringLiteral("param"));
            w.writeStartElement(QStringLiteral("value"));
            encode(w, param);
            w.writeEndElement();
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    // A partly written body is never returned; the call fails with the method's name instead.
    if (w.hasError())
        throw XmlRpcError(QStringLiteral("The request of %1 could not be written").arg(methodName));
    // A trailing line feed, if the writer left one, is dropped so the body ends at the closing
    // tag.
    if (out.endsWith('\n'))
        out.chop(1);
    return out;
}

XmlRpcResponse MyXmlRpc::decodeResponseBody(const QByteArray& body, qsizetype maxBytes) {
    // Only the byte limit is set; the other reply limits keep their defaults.
    ReplyLimits limits;
    limits.maxBytes = maxBytes;
    return decodeReply(body, limits);
}

} // namespace remote
