/*
 * Converts the catalogue members of a get_TOS answer into rows of SQL values, table by table, and
 * throws XmlRpcError at the first value of the wrong shape.
 */
#include "app/tos_batch.h"

#include "core/remote/remote_errors.h"

namespace app {

namespace {

// Maps one answer value onto a column value: a boolean becomes the integer 0 or 1, base64 its raw
// bytes and null an empty value. A struct, a list or any other type throws, naming the table.
db::SqlValue columnValue(const remote::XmlRpcValue& v, const QString& table) {
    using Type = remote::XmlRpcValue::Type;
    switch (v.type()) {
    case Type::Null:
        return std::monostate{};
    case Type::Int:
        return v.asInt();
    case Type::Bool:
        return qint64(v.asBool() ? 1 : 0);
    case Type::Double:
        return v.asDouble();
    case Type::String:
        return v.asString();
    case Type::Base64:
        return v.asBase64().bytes();
    default:
        throw remote::XmlRpcError(
            QStringLiteral("get_TOS answer: a row of %1 holds a %2").arg(table, remote::typeName(v.type())));
    }
}

} // namespace

db::TosBatch readTosBatch(const remote::XmlRpcValue& answer) {
    if (answer.type() != remote::XmlRpcValue::Type::Struct)
        throw remote::XmlRpcError(
            QStringLiteral("get_TOS answer: expected a struct, got %1").arg(remote::typeName(answer.type())));
    db::TosBatch batch;
    for (const char* name : {"tobjed", "vyrobek", "kategorie", "to_kategorie"}) {
        const QString table = QString::fromLatin1(name);
        const remote::XmlRpcValue* member = answer.asStruct().find(table);
        // A missing member leaves no entry in the batch rather than an empty one.
        if (!member)
            continue;
        if (member->type() != remote::XmlRpcValue::Type::List)
            throw remote::XmlRpcError(QStringLiteral("get_TOS answer: %1 is not a list").arg(table));
        db::TosRows rows;
        rows.reserve(member->asList().size());
        for (const remote::XmlRpcValue& row : member->asList()) {
            if (row.type() != remote::XmlRpcValue::Type::List)
                throw remote::XmlRpcError(
                    QStringLiteral("get_TOS answer: a row of %1 is not a list").arg(table));
            db::Params values;
            values.reserve(row.asList().size());
            // Values keep their order within the row.
            for (const remote::XmlRpcValue& v : row.asList())
                values.push_back(columnValue(v, table));
            rows.push_back(std::move(values));
        }
        batch.insert(table, std::move(rows));
    }
    return batch;
}

} // namespace app
