#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <initializer_list>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace remote {

// Bytes carried as base64 text. Made from either form; the other is computed on demand.
class Base64Value {
public:
    Base64Value() = default;
    static Base64Value fromBytes(QByteArray bytes);
    static Base64Value fromBase64(QString text);

    QByteArray bytes() const;
    QString base64String() const;

    friend bool operator==(const Base64Value& a, const Base64Value& b) { return a.bytes() == b.bytes(); }

private:
    std::optional<QByteArray> m_bytes;
    std::optional<QString> m_text;
};

class XmlRpcValue;
using XmlRpcList = std::vector<XmlRpcValue>;

// An XML-RPC struct: members keep the order in which they were inserted (or read from a document).
class XmlRpcStruct {
public:
    using Member = std::pair<QString, XmlRpcValue>;

    XmlRpcStruct() = default;
    XmlRpcStruct(std::initializer_list<Member> members);
    // Members whose names are known to differ, kept in their order without comparing them.
    static XmlRpcStruct fromUniqueMembers(std::vector<Member> members);

    // Replaces the value of an existing member in place, or appends a new member.
    void insert(const QString& name, XmlRpcValue value);
    const XmlRpcValue* find(QStringView name) const;
    bool contains(QStringView name) const;
    // The member's value; throws XmlRpcError when the member is missing.
    const XmlRpcValue& at(QStringView name) const;

    const std::vector<Member>& members() const { return m_members; }
    std::size_t size() const;
    bool empty() const;

    friend bool operator==(const XmlRpcStruct& a, const XmlRpcStruct& b);

private:
    std::vector<Member> m_members;
};

// One value exchanged by XML-RPC. A default value is null, which no codec encodes.
class XmlRpcValue {
public:
    enum class Type { Null, Double, Int, Bool, String, DateTime, Base64, Struct, List };

    XmlRpcValue() = default;
    XmlRpcValue(double v)
        : m_v(v) {}
    XmlRpcValue(int v)
        : m_v(qint64(v)) {}
    XmlRpcValue(qint64 v)
        : m_v(v) {}
    XmlRpcValue(bool v)
        : m_v(v) {}
    XmlRpcValue(QString v)
        : m_v(std::move(v)) {}
    XmlRpcValue(const char* v)
        : m_v(QString::fromUtf8(v)) {}
    XmlRpcValue(QDateTime v)
        : m_v(std::move(v)) {}
    XmlRpcValue(Base64Value v)
        : m_v(std::move(v)) {}
    XmlRpcValue(XmlRpcStruct v)
        : m_v(std::move(v)) {}
    XmlRpcValue(XmlRpcList v)
        : m_v(std::move(v)) {}

    Type type() const { return static_cast<Type>(m_v.index()); }
    bool isNull() const { return type() == Type::Null; }

    // Typed access; a value of another type throws XmlRpcError.
    double asDouble() const;
    qint64 asInt() const;
    // An integer, or a floating-point number truncated toward zero.
    qint64 asInteger() const;
    bool asBool() const;
    const QString& asString() const;
    const QDateTime& asDateTime() const;
    const Base64Value& asBase64() const;
    const XmlRpcStruct& asStruct() const;
    const XmlRpcList& asList() const;

    template <typename T> const T* get() const { return std::get_if<T>(&m_v); }

    // Diagnostic text (Python-like literal form), used in logs and error messages.
    QString toString() const;

    friend bool operator==(const XmlRpcValue& a, const XmlRpcValue& b) { return a.m_v == b.m_v; }

private:
    std::variant<std::monostate, double, qint64, bool, QString, QDateTime, Base64Value, XmlRpcStruct,
                 XmlRpcList>
        m_v;
};

QString typeName(XmlRpcValue::Type type);

} // namespace remote
