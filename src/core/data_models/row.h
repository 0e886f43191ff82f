#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace data {

// One SQL value as SQLite stores it: NULL, integer, real, text or blob.
using SqlValue = std::variant<std::monostate, qint64, double, QString, QByteArray>;

inline bool isNull(const SqlValue& v) {
    return std::holds_alternative<std::monostate>(v);
}

// One table row keyed by column name, in column order. A missing column and a NULL column differ:
// `find` returns nullptr for the first and a NULL value for the second.
class Row {
public:
    using Column = std::pair<QString, SqlValue>;

    Row() = default;
    Row(std::initializer_list<Column> columns)
        : m_columns(columns) {}
    explicit Row(std::vector<Column> columns)
        : m_columns(std::move(columns)) {}

    const std::vector<Column>& columns() const { return m_columns; }
    bool empty() const { return m_columns.empty(); }
    std::size_t size() const { return m_columns.size(); }

    const SqlValue* find(QStringView name) const {
        for (const Column& c : m_columns)
            if (c.first == name)
                return &c.second;
        return nullptr;
    }
    bool has(QStringView name) const { return find(name) != nullptr; }

    // Replaces the value of an existing column, or appends the column at the end.
    void set(const QString& name, SqlValue value) {
        for (Column& c : m_columns) {
            if (c.first == name) {
                c.second = std::move(value);
                return;
            }
        }
        m_columns.emplace_back(name, std::move(value));
    }

    // Typed reads: absent for a missing column, NULL, or a value that is not of that kind.
    // An integer column read as real, and a whole real read as integer, convert.
    std::optional<qint64> integer(QStringView name) const {
        const SqlValue* v = find(name);
        if (!v)
            return std::nullopt;
        if (const auto* i = std::get_if<qint64>(v))
            return *i;
        if (const auto* d = std::get_if<double>(v))
            return qint64(*d);
        if (const auto* s = std::get_if<QString>(v)) {
            bool ok = false;
            const qint64 parsed = s->toLongLong(&ok);
            return ok ? std::optional<qint64>(parsed) : std::nullopt;
        }
        return std::nullopt;
    }
    std::optional<double> real(QStringView name) const {
        const SqlValue* v = find(name);
        if (!v)
            return std::nullopt;
        if (const auto* d = std::get_if<double>(v))
            return *d;
        if (const auto* i = std::get_if<qint64>(v))
            return double(*i);
        if (const auto* s = std::get_if<QString>(v)) {
            bool ok = false;
            const double parsed = s->toDouble(&ok);
            return ok ? std::optional<double>(parsed) : std::nullopt;
        }
        return std::nullopt;
    }
    std::optional<QString> text(QStringView name) const {
        const SqlValue* v = find(name);
        if (!v)
            return std::nullopt;
        if (const auto* s = std::get_if<QString>(v))
            return *s;
        if (const auto* i = std::get_if<qint64>(v))
            return QString::number(*i);
        if (const auto* d = std::get_if<double>(v))
            return QString::number(*d, 'g', 17);
        return std::nullopt;
    }

    friend bool operator==(const Row&, const Row&) = default;

private:
    std::vector<Column> m_columns;
};

} // namespace data
