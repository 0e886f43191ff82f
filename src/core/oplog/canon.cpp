/*
 * Puts values into one form so that null and the empty text count as one value: text fields hold
 * "" instead of null, and other fields hold null instead of "". Field kinds come from the entity
 * tables and, inside line keys, from the custom product table. contentOf builds a four-item
 * snapshot from a materialised entity, and canonContent brings it into this form.
 */
#include "core/oplog/canon.h"

#include "core/oplog/entity_tables.h"
#include "core/oplog/materialise.h"
#include "core/oplog/type_error.h"

namespace synchro {

namespace {

bool isCustomProductText(QStringView name) {
    const ProductPart* part = customProductTable().part(name);
    return part && part->kind == FieldKind::Text;
}

Value emptyTextIfNull(Value v) {
    return v.isNull() ? Value(QStringLiteral("")) : std::move(v);
}
Value nullIfEmptyText(Value v) {
    return v.isEmptyText() ? Value() : std::move(v);
}

} // namespace

// An unknown entity type or field counts as not text, so its empty text becomes null.
bool isTextField(QStringView etype, QStringView name) {
    const EntityTable* table = entityTable(etype);
    if (!table)
        return false;
    const EntityField* field = table->field(name);
    return field && field->kind == FieldKind::Text;
}

// For the Text kind, null becomes ""; for any other kind, "" becomes null. All other values pass
// unchanged.
Value canonValue(FieldKind kind, Value value) {
    return kind == FieldKind::Text ? emptyTextIfNull(std::move(value)) : nullIfEmptyText(std::move(value));
}

Value canonField(QStringView etype, QStringView name, Value value) {
    canonFieldInPlace(etype, name, value);
    return value;
}

void canonFieldInPlace(QStringView etype, QStringView name, Value& value) {
    if (isTextField(etype, name)) {
        if (value.isNull())
            value = QStringLiteral("");
    } else if (value.isEmptyText()) {
        value = Value();
    }
}

Value canonLinekey(Value key) {
    Tup* t = key.tup();
    // Only keys of the form ("ost", tuple of name-value pairs) are rewritten. Any other key is
    // returned as it is, and items that are not two-item pairs with a text name are skipped.
    if (!t || t->items.size() != 2 || !t->items[0].isText(u"ost"))
        return key;
    Tup* pairs = t->items[1].tup();
    if (!pairs)
        return key;
    for (Value& p : pairs->items) {
        Tup* pair = p.tup();
        if (!pair || pair->items.size() != 2)
            continue;
        const QString* name = pair->items[0].text();
        if (!name)
            continue;
        Value& v = pair->items[1];
        v = isCustomProductText(*name) ? emptyTextIfNull(std::move(v)) : nullIfEmptyText(std::move(v));
    }
    return key;
}

Value canonContent(Value snapshot) {
    Tup* t = snapshot.tup();
    // A value that is not a four-item tuple is returned as it is. A four-item tuple whose last two
    // parts are not sets throws.
    if (!t || t->items.size() != 4)
        return snapshot;
    FSet* fieldPairs = t->items[2].fset();
    FSet* linePairs = t->items[3].fset();
    if (!fieldPairs || !linePairs)
        throw TypeError("canonContent: the field and line parts of a snapshot must be sets");
    // Field pairs with a null or empty value are dropped, so an absent field, a null one and an
    // empty text one give the same content.
    std::erase_if(fieldPairs->items, [](const Value& p) {
        const Tup* pair = p.tup();
        if (!pair || pair->items.size() != 2)
            return false;
        const Value& v = pair->items[1];
        return v.isNull() || v.isEmptyText();
    });
    for (Value& p : linePairs->items) {
        Tup* pair = p.tup();
        if (pair && pair->items.size() == 2)
            pair->items[0] = canonLinekey(std::move(pair->items[0]));
    }
    return snapshot;
}

Value contentOf(const MaterialisedEntity& m) {
    FSet fieldPairs;
    fieldPairs.items.reserve(m.fields.size());
    for (const auto& [name, value] : m.fields)
        if (const EntityField* field = orderTable().field(name); !field || field->inContent)
            fieldPairs.items.emplace_back(tup(name, value));
    FSet linePairs;
    linePairs.items.reserve(m.lines.size());
    for (const auto& [key, qty] : m.lines)
        linePairs.items.emplace_back(tup(key, qty));
    return canonContent(tup(m.karta, m.velkoobchod, std::move(fieldPairs), std::move(linePairs)));
}

} // namespace synchro
