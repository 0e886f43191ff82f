/*
 * Builds, once each, the descriptions of the four synchronised entity tables and of the
 * custom-product table, and finds them by etype. Field names share known texts where they exist.
 * This lets field(name, hint) match a reader's name by its data pointer before comparing
 * characters. Each table's field list order is the order operations write fields in. entityTable
 * dispatches on the etype's length so that most texts are rejected after one or two comparisons.
 */
#include "core/oplog/entity_tables.h"

#include "core/oplog/known_texts.h"

namespace synchro {

namespace {

using K = FieldKind;

// A field's name shares the known text where there is one, so that a name the reader of operation
// texts shares is found by its data alone.
QString nameOf(const char* name) {
    // Sharing the known QString makes constData() equal for names that also come from knownText,
    // which the pointer checks in field(name, hint) rely on.
    const QString* known = knownText(name);
    return known ? *known : QString::fromLatin1(name);
}
EntityField text(const char* name) {
    return {nameOf(name), K::Text};
}
EntityField plain(const char* name) {
    return {nameOf(name), K::Plain};
}
EntityField time(const char* name) {
    return {nameOf(name), K::Time};
}
// An order field that a change of does not change the order's content.
EntityField outsideContent(EntityField f) {
    // obch_zastupce and time_navstevy below are the order fields marked this way, so changing them
    // leaves the confirmed content alone.
    f.inContent = false;
    return f;
}

EntityTable makeKarta() {
    EntityTable t;
    t.etype = QStringLiteral("karta");
    t.table = QStringLiteral("karta");
    t.key = QStringLiteral("id_karty");
    // The position of each field here is the hint that field(name, hint) tries first, so
    // reordering changes which lookups take the fast path.
    t.fields = {text("jmeno"),    text("ico"),     text("tel1"),         text("tel2"),
                text("tel3"),     text("fak_adr"), text("dod_adr"),      text("vedouci"),
                text("poznamka"), plain("flags"),  time("time_upraveno")};
    t.name = QStringLiteral("jmeno");
    return t;
}

EntityTable makePozn() {
    EntityTable t;
    t.etype = QStringLiteral("pozn");
    t.table = QStringLiteral("poznamka");
    t.key = QStringLiteral("id_pozn");
    // time_zadano doubles as the guard time: an otherwise equal reminder row is stored with this
    // time moved later.
    t.fields = {text("poznamka"), time("time_zadano"), plain("date_final"), plain("stav")};
    t.refs = {{QStringLiteral("karta"), QStringLiteral("id_karty")}};
    t.guardTime = QStringLiteral("time_zadano");
    return t;
}

EntityTable makeOrder() {
    EntityTable t;
    t.etype = QStringLiteral("order");
    t.table = QStringLiteral("objednavka");
    t.key = QStringLiteral("id_objed");
    t.fields = {text("date_zavozu"),
                text("poznamka"),
                plain("sleva"),
                plain("cena"),
                outsideContent(text("obch_zastupce")),
                outsideContent(time("time_navstevy"))};
    t.refs = {{QStringLiteral("karta"), QStringLiteral("id_karty")},
              {QStringLiteral("velkoobchod"), QStringLiteral("id_velkoobchod")}};
    // The order uses time_navstevy as its guard time, which is one of the fields kept out of
    // content.
    t.guardTime = QStringLiteral("time_navstevy");
    t.catalogue = QStringLiteral("id_to");
    t.state = QStringLiteral("stav");
    // In LineTable's member order: the line table, the product column, the order column, the
    // quantity column.
    t.lines = LineTable{QStringLiteral("objed_zbozi"), QStringLiteral("id_vyrobku"),
                        QStringLiteral("id_objed"), QStringLiteral("mnozstvi")};
    return t;
}

EntityTable makeVelkoobchod() {
    EntityTable t;
    t.etype = QStringLiteral("velkoobchod");
    t.table = QStringLiteral("velkoobchod");
    t.key = QStringLiteral("id_velkoobchod");
    t.fields = {text("jmeno"),  plain("priorita"),     plain("enabled"), text("mail"),
                plain("marze"), plain("output_flags"), plain("tyden")};
    t.name = QStringLiteral("jmeno");
    return t;
}

ProductTable makeCustomProduct() {
    ProductTable t;
    t.table = QStringLiteral("vyrobek");
    t.key = QStringLiteral("id_vyrobku");
    // Parts are listed in line-key order; jmeno, obsah_baleni and ks_ktn are Text, so null reads
    // as "" for them, and "" reads as null for cislo and cena.
    t.parts = {{QStringLiteral("cislo"), QStringLiteral("cislo_vyrobku"), K::Plain},
               {QStringLiteral("jmeno"), QStringLiteral("jmeno"), K::Text},
               {QStringLiteral("obsah_baleni"), QStringLiteral("obsah_baleni"), K::Text},
               {QStringLiteral("ks_ktn"), QStringLiteral("ks_ktn"), K::Text},
               {QStringLiteral("cena"), QStringLiteral("cena"), K::Plain}};
    return t;
}

} // namespace

const EntityField* EntityTable::field(QStringView name) const {
    // The sizes are compared first, so most names are rejected before any characters are compared.
    for (const EntityField& f : fields)
        if (f.name.size() == name.size() && f.name == name)
            return &f;
    return nullptr;
}

const EntityField* EntityTable::field(QStringView name, std::size_t hint) const {
    // The reader's names are the table's texts: their data tells them apart before their characters.
    if (hint < fields.size() && fields[hint].name.constData() == name.data() &&
        fields[hint].name.size() == name.size())
        return &fields[hint];
    for (const EntityField& f : fields)
        if (f.name.constData() == name.data() && f.name.size() == name.size())
            return &f;
    // A name that is not a shared text, such as one built at run time, matches no pointer and is
    // found by its characters.
    return field(name);
}

const EntityRef* EntityTable::ref(QStringView etypeName) const {
    for (const EntityRef& r : refs)
        if (r.etype == etypeName)
            return &r;
    return nullptr;
}

const ProductPart* ProductTable::part(QStringView name) const {
    for (const ProductPart& p : parts)
        if (p.name == name)
            return &p;
    return nullptr;
}

const EntityTable& kartaTable() {
    // A function-local static is built on the first call and then reused, with initialisation done
    // once even across threads.
    static const EntityTable t = makeKarta();
    return t;
}

const EntityTable& poznTable() {
    static const EntityTable t = makePozn();
    return t;
}

const EntityTable& orderTable() {
    static const EntityTable t = makeOrder();
    return t;
}

const EntityTable& velkoobchodTable() {
    static const EntityTable t = makeVelkoobchod();
    return t;
}

const std::array<const EntityTable*, 4>& entityTables() {
    // Listed so that each table comes after the tables it refers to: order refers to karta and
    // velkoobchod, and pozn refers to karta.
    static const std::array<const EntityTable*, 4> all = {&velkoobchodTable(), &kartaTable(), &orderTable(),
                                                          &poznTable()};
    return all;
}

const EntityTable* entityTable(QStringView etype) {
    // Compared by length first: this runs for every field of every folded operation.
    switch (etype.size()) {
    case 4:
        return etype == u"pozn" ? &poznTable() : nullptr;
    case 5:
        if (etype == u"karta")
            return &kartaTable();
        return etype == u"order" ? &orderTable() : nullptr;
    case 11:
        return etype == u"velkoobchod" ? &velkoobchodTable() : nullptr;
    default:
        return nullptr;
    }
}

const ProductTable& customProductTable() {
    static const ProductTable t = makeCustomProduct();
    return t;
}

} // namespace synchro
