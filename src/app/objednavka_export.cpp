/*
 * Turns stored orders into the XML-RPC values the server takes, and gathers the unsent orders to
 * send. prepareSend reads the unsent orders among the given ids, puts them back in the caller's
 * order and pairs each id with its export. toXmlRpc builds one struct per export: the goods as
 * [id, quantity] pairs, the header struct and the list of custom products. The list overload maps
 * the exports one by one, so the result keeps the caller's order.
 */
#include "app/objednavka_export.h"

#include <QHash>

#include <algorithm>

namespace app {

namespace {

remote::XmlRpcValue header(const db::ObjedHeader& h) {
    return remote::XmlRpcStruct{
        {QStringLiteral("id_to"), h.id_to},
        {QStringLiteral("poznamka"), h.poznamka},
        {QStringLiteral("cena"), h.cena},
        {QStringLiteral("sleva"), h.sleva},
        {QStringLiteral("date_zavozu"), h.date_zavozu},
        {QStringLiteral("time_navstevy"), h.time_navstevy},
        {QStringLiteral("jmeno"), h.jmeno},
        {QStringLiteral("ico"), h.ico},
        {QStringLiteral("fak_adr"), h.fak_adr},
        {QStringLiteral("tel1"), h.tel1},
        {QStringLiteral("dod_adr"), h.dod_adr},
        {QStringLiteral("velkoobchod"), h.velkoobchod},
        {QStringLiteral("velkoobchod_mail"), h.velkoobchod_mail},
        {QStringLiteral("velkoobchod_output_flags"), h.velkoobchod_output_flags},
    };
}

remote::XmlRpcValue ostatni(const db::OstatniVyrobekExport& v) {
    // cislo_vyrobku holds either a number or a text, and the value keeps whichever kind it holds,
    // so a numeric product number is sent as an integer rather than as its digits.
    const remote::XmlRpcValue cislo = std::holds_alternative<qint64>(v.cislo_vyrobku)
                                          ? remote::XmlRpcValue(std::get<qint64>(v.cislo_vyrobku))
                                          : remote::XmlRpcValue(std::get<QString>(v.cislo_vyrobku));
    return remote::XmlRpcStruct{
        {QStringLiteral("id_vyrobku"), v.id_vyrobku}, {QStringLiteral("cislo_vyrobku"), cislo},
        {QStringLiteral("jmeno"), v.jmeno},           {QStringLiteral("obsah_baleni"), v.obsah_baleni},
        {QStringLiteral("ks_ktn"), v.ks_ktn},         {QStringLiteral("cena"), v.cena},
    };
}

} // namespace

remote::XmlRpcValue toXmlRpc(const db::ObjednavkaExport& order) {
    remote::XmlRpcList zbozi;
    // Each goods entry becomes a two-element list [id, quantity], in the map's iteration order.
    for (const auto& [id, mnozstvi] : order.zbozi_mnozstvi)
        zbozi.emplace_back(remote::XmlRpcList{id, mnozstvi});
    remote::XmlRpcList vyrobky;
    for (const db::OstatniVyrobekExport& v : order.ostatni_vyrobky)
        vyrobky.push_back(ostatni(v));
    return remote::XmlRpcStruct{
        {QStringLiteral("zbozi_mnozstvi"), std::move(zbozi)},
        {QStringLiteral("objed_header"), header(order.objed_header)},
        {QStringLiteral("ostatni_vyrobky"), std::move(vyrobky)},
    };
}

remote::XmlRpcValue toXmlRpc(const QList<db::ObjednavkaExport>& orders) {
    remote::XmlRpcList list;
    list.reserve(std::size_t(orders.size()));
    for (const db::ObjednavkaExport& order : orders)
        list.push_back(toXmlRpc(order));
    return list;
}

PreparedSend prepareSend(db::Sql& sql, const QList<qint64>& ids) {
    // Only orders with stav 0 are read, so an id that is unknown or already sent drops out of both
    // ids and exports.
    QList<Objednavka> stored = db::getObjednavky(sql, {.ids = ids, .stav = 0});
    QHash<qint64, qsizetype> position;
    for (qsizetype i = 0; i < ids.size(); ++i)
        position.insert(ids[i], i);
    // The query's row order is not relied on; sorting by each id's position in `ids` restores the
    // caller's order. For example, ids [7, 3, 9] with stored orders 3 and 7 give positions 1 and
    // 0, so the result is 7, 3. A duplicate id in `ids` keeps its last position.
    std::stable_sort(stored.begin(), stored.end(), [&](const Objednavka& a, const Objednavka& b) {
        return position.value(a.id_objed()) < position.value(b.id_objed());
    });
    PreparedSend out;
    out.ids.reserve(stored.size());
    out.exports.reserve(stored.size());
    // ids and exports are appended together, so entry i of one belongs to entry i of the other.
    for (const Objednavka& o : stored) {
        out.ids.append(o.id_objed());
        out.exports.append(db::exportObjednavka(sql, o));
    }
    return out;
}

} // namespace app
