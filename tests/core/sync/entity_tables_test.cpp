#include "core/oplog/entity_tables.h"
#include "core/sqlite/schema.h"
#include "core/sync/projection_rows.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using namespace synchro;

// The columns of a table as the schema declares them: name -> declared type.
std::map<QString, QString> declaredColumns(db::Sql& sql, const QString& table) {
    // Keyed by name, so comparing two such maps ignores column order; a column with no declared
    // type maps to a null string.
    std::map<QString, QString> columns;
    for (const data::Row& row :
         sql.select(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table}))
        columns[*row.text(u"name")] = row.text(u"type").value_or(QString());
    return columns;
}

QString typeOf(const std::map<QString, QString>& columns, const QString& column) {
    const auto it = columns.find(column);
    // The marker differs from any of TEXT, REAL or INTEGER, so a described column that the table
    // lacks fails the comparison and names itself in the output.
    return it == columns.end() ? QStringLiteral("<missing>") : it->second;
}

QString declaredType(FieldKind kind) {
    switch (kind) {
    case FieldKind::Text:
        return QStringLiteral("TEXT");
    case FieldKind::Time:
        // Time fields are stored as REAL columns.
        return QStringLiteral("REAL");
    // Plain fields fall through to an empty string, which the caller reads as nothing to check, so
    // only text and time fields have their declared type enforced.
    case FieldKind::Plain:
        break;
    }
    return QString();
}

// The descriptions and the schema the upgrade ladder writes are two spellings of the same tables:
// every column a description names exists with a type that fits its kind, references point at the
// key of the referenced table, and a projected row fills every column of its table.
class EntityTablesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<db::Sql> sql = db::openAt(dir.filePath(QStringLiteral("schema.db")));
};

TEST_F(EntityTablesTest, DescribeTheTablesOfTheSchema) {
    for (const EntityTable* table : entityTables()) {
        SCOPED_TRACE(table->etype.toStdString());
        // Looking a table up by its etype must return this very object, which also fails if two
        // descriptions share an etype.
        EXPECT_EQ(entityTable(table->etype), table);
        const std::map<QString, QString> columns = declaredColumns(*sql, table->table);

        // Each projected column is mapped to its type in the table. A projected column the table
        // lacks shows up as the missing marker, and a table column never projected makes the maps
        // differ, so one equality checks both directions.
        std::map<QString, QString> described;
        for (const QString& column : projection::rowColumns(*table))
            described[column] = typeOf(columns, column);
        EXPECT_EQ(described, columns) << "a projected row fills exactly the columns of its table";

        // pk = 1 picks the first primary-key column; a table without one returns no row, and the
        // ASSERT below then ends the whole test.
        const std::optional<data::Row> key = sql->selectOne(
            QStringLiteral("SELECT name, type FROM pragma_table_info(?) WHERE pk = 1"), {table->table});
        ASSERT_TRUE(key);
        EXPECT_EQ(key->text(u"name"), table->key);
        EXPECT_EQ(key->text(u"type"), QStringLiteral("INTEGER"));

        for (const EntityField& field : table->fields) {
            if (const QString type = declaredType(field.kind); !type.isEmpty()) {
                EXPECT_EQ(typeOf(columns, field.name), type) << field.name.toStdString();
            }
        }
        if (!table->guardTime.isEmpty()) {
            EXPECT_EQ(table->field(table->guardTime)->kind, FieldKind::Time);
        }
        if (!table->name.isEmpty()) {
            EXPECT_EQ(table->field(table->name)->kind, FieldKind::Text);
        }

        // Each reference must exist as a real foreign key from its column to the key column of the
        // referenced table. The names from, table and to are quoted because they are SQL keywords.
        for (const EntityRef& ref : table->refs) {
            const EntityTable* target = entityTable(ref.etype);
            ASSERT_TRUE(target) << ref.etype.toStdString();
            EXPECT_TRUE(sql->selectOne(QStringLiteral("SELECT 1 FROM pragma_foreign_key_list(?) "
                                                      "WHERE \"from\" = ? AND \"table\" = ? AND \"to\" = ?"),
                                       {table->table, ref.column, target->table, target->key}))
                << ref.column.toStdString();
        }
    }
    // An etype with no description yields null rather than some default table.
    EXPECT_EQ(entityTable(u"objednavka"), nullptr);
}

TEST_F(EntityTablesTest, DescribeTheGoodsLinesAndCustomProducts) {
    const LineTable& lines = *orderTable().lines;
    const std::map<QString, QString> lineColumns = declaredColumns(*sql, lines.table);
    // A set of the three names has size 3 only if product, order and quantity are distinct
    // columns; with exactly three columns in the table, that leaves room for no others.
    EXPECT_EQ((QSet<QString>{lines.product, lines.order, lines.quantity}.size()), 3);
    EXPECT_EQ(lineColumns.size(), 3u);
    for (const QString& column : {lines.product, lines.order, lines.quantity})
        EXPECT_EQ(lineColumns.count(column), 1u) << column.toStdString();

    const ProductTable& products = customProductTable();
    const std::map<QString, QString> productColumns = declaredColumns(*sql, products.table);
    // One column for the key plus one per part, so an undescribed extra column, or a key that is
    // also listed as a part, changes the count.
    EXPECT_EQ(productColumns.size(), 1 + products.parts.size());
    EXPECT_EQ(productColumns.count(products.key), 1u);
    for (const ProductPart& part : products.parts) {
        EXPECT_EQ(productColumns.count(part.column), 1u) << part.column.toStdString();
        // Only text parts have their declared type checked; parts of other kinds are checked only
        // for being present.
        if (part.kind == FieldKind::Text) {
            EXPECT_EQ(typeOf(productColumns, part.column), QStringLiteral("TEXT"));
        }
    }
}

} // namespace
