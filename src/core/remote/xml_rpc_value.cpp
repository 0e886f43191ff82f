/*
 * Implements the value model the decoder produces and callers read. Base64Value holds either raw
 * bytes or base64 text and converts to the other form when asked. XmlRpcStruct keeps its members
 * in order in a vector and finds them by a linear scan. XmlRpcValue's typed accessors throw
 * XmlRpcError naming the wanted and the actual type. toString renders any value as readable text
 * for messages, recursing through structs and lists.
 */
#include "core/remote/xml_rpc_value.h"

#include "core/remote/remote_errors.h"

#include <QStringList>

#include <cmath>

namespace remote {

Base64Value Base64Value::fromBytes(QByteArray bytes) {
    Base64Value v;
    v.m_bytes = std::move(bytes);
    return v;
}

Base64Value Base64Value::fromBase64(QString text) {
    Base64Value v;
    v.m_text = std::move(text);
    return v;
}

// Converts on every call, since nothing is cached; a value with neither form set gives empty
// bytes.
QByteArray Base64Value::bytes() const {
    if (m_bytes)
        return *m_bytes;
    return m_text ? QByteArray::fromBase64(m_text->toLatin1()) : QByteArray();
}

QString Base64Value::base64String() const {
    if (m_text)
        return *m_text;
    return m_bytes ? QString::fromLatin1(m_bytes->toBase64()) : QString();
}

// Goes through insert, so a repeated name keeps its first place and its last value: {"a", 1} then
// {"a", 2} gives one member a = 2.
XmlRpcStruct::XmlRpcStruct(std::initializer_list<Member> members) {
    for (const Member& m : members)
        insert(m.first, m.second);
}

// Skips the duplicate check; callers must pass distinct names, as readStruct's hash ensures.
XmlRpcStruct XmlRpcStruct::fromUniqueMembers(std::vector<Member> members) {
    XmlRpcStruct s;
    s.m_members = std::move(members);
    return s;
}

// A linear scan per call, so adding n members one by one costs time in proportion to n squared.
void XmlRpcStruct::insert(const QString& name, XmlRpcValue value) {
    for (Member& m : m_members) {
        if (m.first == name) {
            m.second = std::move(value);
            return;
        }
    }
    m_members.emplace_back(name, std::move(value));
}

// Gives the first member with that name, or null; the pointer lasts only until the member vector
// next grows.
const XmlRpcValue* XmlRpcStruct::find(QStringView name) const {
    for (const Member& m : m_members)
        if (m.first == name)
            return &m.second;
    return nullptr;
}

bool XmlRpcStruct::contains(QStringView name) const {
    return find(name) != nullptr;
}

const XmlRpcValue& XmlRpcStruct::at(QStringView name) const {
    if (const XmlRpcValue* v = find(name))
        return *v;
    throw XmlRpcError(QStringLiteral("The struct has no member \"%1\"").arg(name));
}

std::size_t XmlRpcStruct::size() const {
    return m_members.size();
}
bool XmlRpcStruct::empty() const {
    return m_members.empty();
}

// Order counts: the same members in another order compare unequal.
bool operator==(const XmlRpcStruct& a, const XmlRpcStruct& b) {
    return a.m_members == b.m_members;
}

// List reports "array" and Bool "boolean", the XML-RPC element names; the final return is reached
// only for a value outside the enumerators.
QString typeName(XmlRpcValue::Type type) {
    switch (type) {
    case XmlRpcValue::Type::Null:
        return QStringLiteral("null");
    case XmlRpcValue::Type::Double:
        return QStringLiteral("double");
    case XmlRpcValue::Type::Int:
        return QStringLiteral("int");
    case XmlRpcValue::Type::Bool:
        return QStringLiteral("boolean");
    case XmlRpcValue::Type::String:
        return QStringLiteral("string");
    case XmlRpcValue::Type::DateTime:
        return QStringLiteral("dateTime");
    case XmlRpcValue::Type::Base64:
        return QStringLiteral("base64");
    case XmlRpcValue::Type::Struct:
        return QStringLiteral("struct");
    case XmlRpcValue::Type::List:
        return QStringLiteral("array");
    }
    return QString();
}

namespace {

// For example, asInt on a string throws "Expected a value of type int, got string".
template <typename T> const T& expect(const T* value, XmlRpcValue::Type want, const XmlRpcValue& v) {
    if (!value)
        throw XmlRpcError(
            QStringLiteral("Expected a value of type %1, got %2").arg(typeName(want), typeName(v.type())));
    return *value;
}

QString quoted(const QString& s) {
    QString out = s;
    // Backslashes are escaped before quotes, so the escapes just added are not doubled: it's
    // becomes 'it\'s'.
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

} // namespace

double XmlRpcValue::asDouble() const {
    return expect(get<double>(), Type::Double, *this);
}
qint64 XmlRpcValue::asInt() const {
    return expect(get<qint64>(), Type::Int, *this);
}
bool XmlRpcValue::asBool() const {
    return expect(get<bool>(), Type::Bool, *this);
}
const QString& XmlRpcValue::asString() const {
    return expect(get<QString>(), Type::String, *this);
}
const QDateTime& XmlRpcValue::asDateTime() const {
    return expect(get<QDateTime>(), Type::DateTime, *this);
}
const Base64Value& XmlRpcValue::asBase64() const {
    return expect(get<Base64Value>(), Type::Base64, *this);
}
const XmlRpcStruct& XmlRpcValue::asStruct() const {
    return expect(get<XmlRpcStruct>(), Type::Struct, *this);
}
const XmlRpcList& XmlRpcValue::asList() const {
    return expect(get<XmlRpcList>(), Type::List, *this);
}

// Also accepts a double and truncates it toward zero, 3.9 giving 3 and -3.9 giving -3. Non-finite
// values and magnitudes from 9.2e18 up, near the qint64 limit, are refused so the cast stays in
// range. Any other type throws through asInt.
qint64 XmlRpcValue::asInteger() const {
    if (const double* d = get<double>()) {
        if (!std::isfinite(*d) || std::fabs(*d) >= 9.2e18)
            throw XmlRpcError(QStringLiteral("The number %1 is not an integer").arg(*d));
        return static_cast<qint64>(*d);
    }
    return asInt();
}

// Strings and struct names are quoted, null shows as None and booleans as True or False; base64
// shows only its byte count, decoding stored text first.
QString XmlRpcValue::toString() const {
    switch (type()) {
    case Type::Null:
        return QStringLiteral("None");
    case Type::Double:
        // The shortest digits that read back as the same double.
        return QString::number(*get<double>(), 'g', QLocale::FloatingPointShortest);
    case Type::Int:
        return QString::number(*get<qint64>());
    case Type::Bool:
        return *get<bool>() ? QStringLiteral("True") : QStringLiteral("False");
    case Type::String:
        return quoted(*get<QString>());
    case Type::DateTime:
        return get<QDateTime>()->toString(Qt::ISODate);
    case Type::Base64:
        return QStringLiteral("<base64, %1 bytes>").arg(get<Base64Value>()->bytes().size());
    case Type::Struct: {
        QStringList parts;
        for (const auto& [name, value] : get<XmlRpcStruct>()->members())
            parts << quoted(name) + QStringLiteral(": ") + value.toString();
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    case Type::List: {
        QStringList parts;
        for (const XmlRpcValue& item : *get<XmlRpcList>())
            parts << item.toString();
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    }
    return QString();
}

} // namespace remote
