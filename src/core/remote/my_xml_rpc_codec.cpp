// The value codecs of MyXmlRpc and the document shapes of a call and a response.
#include "core/remote/my_xml_rpc.h"

#include <QLocale>
#include <QXmlStreamWriter>

#include <array>
#include <limits>

namespace remote {

namespace {

struct ValueCodec {
    bool (*canEncode)(const XmlRpcValue&);
    void (*encode)(QXmlStreamWriter&, const XmlRpcValue&);
    bool (*canDecode)(const XmlNode*);
    XmlRpcValue (*decode)(const XmlNode*);
};

bool isElement(const XmlNode* node, QLatin1String name) {
    return node && node->isElement() && node->name == name;
}

[[noreturn]] void badContent(QLatin1String element, const QString& expected, const QString& text) {
    throw XmlRpcError(
        QStringLiteral("The element <%1> must contain %2. Not \"%3\"").arg(element, expected, text));
}

const QString dateTimeBasicFormat = QStringLiteral("yyyyMMdd'T'HH:mm:ss");

// 1: floating-point number
const ValueCodec doubleCodec{
    [](const XmlRpcValue& v) { return v.type() == XmlRpcValue::Type::Double; },
    [](QXmlStreamWriter& w, const XmlRpcValue& v) {
        w.writeTextElement(QStringLiteral("double"),
                           QString::number(v.asDouble(), 'g', QLocale::FloatingPointShortest));
    },
    [](const XmlNode* n) { return isElement(n, QLatin1String("double")); },
    [](const XmlNode* n) -> XmlRpcValue {
        const QString text = n->innerText();
        bool ok = false;
        const double d = text.trimmed().toDouble(&ok);
        if (!ok)
            badContent(QLatin1String("double"), QStringLiteral("a number"), text);
        return d;
    },
};

// 2: 32-bit integer
const ValueCodec intCodec{
    [](const XmlRpcValue& v) {
        const qint64* i = v.get<qint64>();
        return i && *i >= std::numeric_limits<qint32>::min() && *i <= std::numeric_limits<qint32>::max();
    },
    [](QXmlStreamWriter& w, const XmlRpcValue& v) {
        w.writeTextElement(QStringLiteral("int"), QString::number(v.asInt()));
    },
    [](const XmlNode* n) { return isElement(n, QLatin1String("int")) || isElement(n, QLatin1String("i4")); },
    [](const XmlNode* n) -> XmlRpcValue {
        const QString text = n->innerText();
        bool ok = false;
        const qint64 i = text.trimmed().toLongLong(&ok);
        if (!ok)
            badContent(QLatin1String("int"), QStringLiteral("an integer"), text);
        return i;
    },
};

// 3: boolean
const ValueCodec boolCodec{
    [](const XmlRpcValue& v) { return v.type() == XmlRpcValue::Type::Bool; },
    [](QXmlStreamWriter& w, const XmlRpcValue& v) {
        w.writeTextElement(QStringLiteral("boolean"), v.asBool() ? QStringLiteral("1") : QStringLiteral("0"));
    },
    [](const XmlNode* n) { return isElement(n, QLatin1String("boolean")); },
    [](const XmlNode* n) -> XmlRpcValue {
        const QString text = n->innerText();
        if (text == QLatin1String("1"))
            return true;
        if (text == QLatin1String("0"))
            return false;
        badContent(QLatin1String("boolean"), QStringLiteral("0 or 1"), text);
    },
};

// 4: text; also a bare text node inside "value" and an empty "value"
const ValueCodec stringCodec{
    [](const XmlRpcValue& v) { return v.type() == XmlRpcValue::Type::String; },
    [](QXmlStreamWriter& w, const XmlRpcValue& v) {
        w.writeTextElement(QStringLiteral("string"), v.asString());
    },
    [](const XmlNode* n) { return !n || n->isText() || isElement(n, QLatin1String("string")); },
    [](const XmlNode* n) -> XmlRpcValue {
        if (!n)
            return QString();
        return n->isText() ? n->text : n->innerText();
    },
};

// 5: date-time; written in the XML-RPC form of ISO 8601, read in that form or the extended one
const ValueCodec dateTimeCodec{
    [](const XmlRpcValue& v) { return v.type() == XmlRpcValue::Type::DateTime; },
    [](QXmlStreamWriter& w, const XmlRpcValue& v) {
        w.writeTextElement(QStringLiteral("dateTime.iso8601"), v.asDateTime().toString(dateTimeBasicFormat));
    },
    [](const XmlNode* n) { return isElement(n, QLatin1String("dateTime.iso8601")); },
    [](const XmlNode* n) -> XmlRpcValue {
        const QString text = n->innerText();
        const QString trimmed = text.trimmed();
        QDateTime dt = QDateTime::fromString(trimmed, dateTimeBasicFormat);
        if (!dt.isValid())
            dt = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
        if (!dt.isValid())
            badContent(QLatin1String("dateTime.iso8601"), QStringLiteral("an ISO-8601 date-time"), text);
        return dt;
    },
};

// 6: bytes as base64 text
const ValueCodec base64Codec{
    [](const XmlRpcValue& v) { return v.type() == XmlRpcValue::Type::Base64; },
    [](QXmlStreamWriter& w, const XmlRpcValue& v) {
        w.writeTextElement(QStringLiteral("base64"), v.asBase64().base64String());
    },
    [](const XmlNode* n) { return isElement(n, QLatin1String("base64")); },
    [](const XmlNode* n) -> XmlRpcValue { return Base64Value::fromBase64(n->innerText()); },
};

// 7: struct, members in order
const ValueCodec structCodec{
    [](const XmlRpcValue& v) { return v.type() == XmlRpcValue::Type::Struct; },
    [](QXmlStreamWriter& w, const XmlRpcValue& v) {
        w.writeStartElement(QStringLiteral("struct"));
        for (const auto& [name, value] : v.asStruct().members()) {
            w.writeStartElement(QStringLiteral("member"));
            w.writeTextElement(QStringLiteral("name"), name);
            w.writeStartElement(QStringLiteral("value"));
            MyXmlRpc::encode(w, value);
            w.writeEndElement();
            w.writeEndElement();
        }
        w.writeEndElement();
    },
    [](const XmlNode* n) { return isElement(n, QLatin1String("struct")); },
    [](const XmlNode* n) -> XmlRpcValue {
        XmlRpcStruct s;
        for (const XmlNode& member : n->children) {
            if (!isElement(&member, QLatin1String("member")))
                continue;
            const XmlNode* name = member.firstChildElement(QLatin1String("name"));
            const XmlNode* value = member.firstChildElement(QLatin1String("value"));
            if (!name || !value)
                throw XmlRpcError(QStringLiteral("A struct member must hold a <name> and a <value>"));
            s.insert(name->innerText(), MyXmlRpc::decode(MyXmlRpc::getValueContent(*value)));
        }
        return s;
    },
};

// 8: list
const ValueCodec listCodec{
    [](const XmlRpcValue& v) { return v.type() == XmlRpcValue::Type::List; },
    [](QXmlStreamWriter& w, const XmlRpcValue& v) {
        w.writeStartElement(QStringLiteral("array"));
        w.writeStartElement(QStringLiteral("data"));
        for (const XmlRpcValue& item : v.asList()) {
            w.writeStartElement(QStringLiteral("value"));
            MyXmlRpc::encode(w, item);
            w.writeEndElement();
        }
        w.writeEndElement();
        w.writeEndElement();
    },
    [](const XmlNode* n) { return isElement(n, QLatin1String("array")); },
    [](const XmlNode* n) -> XmlRpcValue {
        const XmlNode* data = n->firstChildElement(QLatin1String("data"));
        if (!data)
            throw XmlRpcError(QStringLiteral("The element <array> must hold a <data> element"));
        XmlRpcList items;
        for (const XmlNode& value : data->children)
            if (isElement(&value, QLatin1String("value")))
                items.push_back(MyXmlRpc::decode(MyXmlRpc::getValueContent(value)));
        return items;
    },
};

const std::array<const ValueCodec*, 8> codecs = {&doubleCodec,   &intCodec,    &boolCodec,   &stringCodec,
                                                 &dateTimeCodec, &base64Codec, &structCodec, &listCodec};

const XmlNode* onlyChild(const XmlNode* parent, QLatin1String name) {
    return parent ? parent->firstChildElement(name) : nullptr;
}

Fault decodeFault(const XmlNode& fault) {
    const XmlNode* faultStruct =
        onlyChild(fault.firstChildElement(QLatin1String("value")), QLatin1String("struct"));
    if (!faultStruct)
        throw XmlRpcError(QStringLiteral("The fault of the reply holds no <value> with a <struct>"));
    std::optional<qint64> code;
    std::optional<QString> text;
    for (const XmlNode& member : faultStruct->children) {
        if (!isElement(&member, QLatin1String("member")))
            continue;
        const XmlNode* name = member.firstChildElement(QLatin1String("name"));
        const XmlNode* value = member.firstChildElement(QLatin1String("value"));
        if (!name || !value)
            throw XmlRpcError(QStringLiteral("A fault member must hold a <name> and a <value>"));
        const QString memberName = name->innerText();
        if (memberName == QLatin1String("faultCode")) {
            const XmlRpcValue v = MyXmlRpc::decode(MyXmlRpc::getValueContent(*value));
            if (!v.get<qint64>())
                throw XmlRpcError(
                    QStringLiteral("The faultCode must be an integer, not %1").arg(v.toString()));
            code = *v.get<qint64>();
        } else if (memberName == QLatin1String("faultString")) {
            const XmlRpcValue v = MyXmlRpc::decode(MyXmlRpc::getValueContent(*value));
            if (!v.get<QString>())
                throw XmlRpcError(QStringLiteral("The faultString must be a text, not %1").arg(v.toString()));
            text = *v.get<QString>();
        }
    }
    if (!code || !text)
        throw XmlRpcError(QStringLiteral("The fault of the reply lacks its faultCode or faultString"));
    if (*code < std::numeric_limits<int>::min() || *code > std::numeric_limits<int>::max())
        throw XmlRpcError(QStringLiteral("The faultCode %1 is out of range").arg(*code));
    return Fault(int(*code), *text);
}

} // namespace

void MyXmlRpc::encode(QXmlStreamWriter& writer, const XmlRpcValue& value) {
    for (const ValueCodec* codec : codecs) {
        if (codec->canEncode(value)) {
            codec->encode(writer, value);
            return;
        }
    }
    throw XmlRpcError(QStringLiteral("No encoder to encode the value %1").arg(value.toString()));
}

XmlRpcValue MyXmlRpc::decode(const XmlNode* content) {
    for (const ValueCodec* codec : codecs)
        if (codec->canDecode(content))
            return codec->decode(content);
    throw XmlRpcError(QStringLiteral("No decoder to decode the value <%1>").arg(content->name));
}

const XmlNode* MyXmlRpc::getValueContent(const XmlNode& valueElement) {
    if (const XmlNode* element = valueElement.firstChildElement())
        return element;
    return valueElement.firstChild();
}

QByteArray MyXmlRpc::convertMethodCall(const QString& methodName, const XmlRpcList& params) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(false);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeStartElement(QStringLiteral("methodCall"));
    w.writeTextElement(QStringLiteral("methodName"), methodName);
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
    if (out.endsWith('\n'))
        out.chop(1);
    return out;
}

XmlRpcResponse MyXmlRpc::decodeResponse(const XmlDocument& document) {
    const XmlNode* response = document.root.firstChildElement(QLatin1String("methodResponse"));
    if (!response)
        throw XmlRpcError(QStringLiteral("The reply holds no <methodResponse> element"));
    if (const XmlNode* params = response->firstChildElement(QLatin1String("params"))) {
        const XmlNode* value =
            onlyChild(params->firstChildElement(QLatin1String("param")), QLatin1String("value"));
        if (!value)
            throw XmlRpcError(QStringLiteral("The <params> of the reply hold no <param> with a <value>"));
        return decode(getValueContent(*value));
    }
    if (const XmlNode* fault = response->firstChildElement(QLatin1String("fault")))
        return decodeFault(*fault);
    throw XmlRpcError(QStringLiteral("The <methodResponse> holds neither <params> nor <fault>"));
}

XmlRpcResponse MyXmlRpc::decodeResponseBody(const QByteArray& body) {
    return decodeResponse(parseXml(body));
}

} // namespace remote
