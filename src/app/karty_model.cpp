/*
 * Serves the cards as list rows and turns each new set of cards, visible keys and stars into as
 * few row signals as it can. update swaps in the new card map and star set, then passes applyKeys
 * the visible keys and a function that names, for each row's key, the roles whose values changed.
 * data looks up the row's key, answers the star role from the star set and every other role from
 * the card, falling back to an empty card.
 */
#include "app/karty_model.h"

namespace {

QList<int> kartaContentRoles() {
    QList<int> roles;
    // Relies on the roles being declared contiguously from IdKartyRole to KartaRole; the star role
    // is left out because update reports it on its own.
    for (int role = KartyModel::IdKartyRole; role <= KartyModel::KartaRole; ++role)
        if (role != KartyModel::StarredRole)
            roles << role;
    return roles;
}

bool sameKarta(const Karta* a, const Karta* b) {
    if (!a || !b)
        return a == b;
    // A card that appears or vanishes counts as changed, while two missing cards do not; lastObjed
    // is compared in addition to the records' equality.
    return *a == *b && a->lastObjed() == b->lastObjed();
}

} // namespace

QVariant KartyModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count())
        return {};
    const qint64 id = keys()[index.row()];
    // The star is answered before the card is copied, so this role needs no card at all.
    if (role == StarredRole)
        return m_starred.contains(id);
    const Karta karta = kartaOf(id);
    switch (role) {
    case Qt::DisplayRole:
    case JmenoRole:
        return karta.jmeno();
    case IdKartyRole:
        return karta.id_karty();
    case IcoRole:
        return karta.ico();
    case Tel1Role:
        return karta.tel1();
    case Tel2Role:
        return karta.tel2();
    case Tel3Role:
        return karta.tel3();
    case FakAdrRole:
        return karta.fak_adr();
    case DodAdrRole:
        return karta.dod_adr();
    case VedouciRole:
        return karta.vedouci();
    case PoznamkaRole:
        return karta.poznamka();
    case TimeUpravenoRole:
        return karta.time_upraveno();
    case FlagsRole:
        return karta.flags().bits();
    case LastObjedRole:
        return karta.lastObjed() ? QVariant(*karta.lastObjed()) : QVariant();
    case KartaRole:
        return QVariant::fromValue(karta);
    default:
        return {};
    }
}

QHash<int, QByteArray> KartyModel::roleNames() const {
    return {
        {IdKartyRole, "id_karty"},
        {JmenoRole, "jmeno"},
        {IcoRole, "ico"},
        {Tel1Role, "tel1"},
        {Tel2Role, "tel2"},
        {Tel3Role, "tel3"},
        {FakAdrRole, "fak_adr"},
        {DodAdrRole, "dod_adr"},
        {VedouciRole, "vedouci"},
        {PoznamkaRole, "poznamka"},
        {TimeUpravenoRole, "time_upraveno"},
        {FlagsRole, "flags"},
        {LastObjedRole, "lastObjed"},
        {StarredRole, "starred"},
        {KartaRole, "karta"},
    };
}

Karta KartyModel::kartaOf(qint64 id) const {
    if (const Karta* karta = m_karty.find(id))
        return *karta;
    return Karta::empty();
}

void KartyModel::update(const std::optional<db::KartaMap>& allKarty, const QList<qint64>& visibleKarty,
                        const QSet<qint64>& starredKarty) {
    const db::KartaMap oldKarty = std::exchange(m_karty, allKarty.value_or(db::KartaMap()));
    const QSet<qint64> oldStarred = std::exchange(m_starred, starredKarty);
    // Maps that share storage and size are taken as the same cards without any comparison;
    // otherwise each row's card is compared with sameKarta.
    const bool sameCards =
        oldKarty.entries().constData() == m_karty.entries().constData() && oldKarty.size() == m_karty.size();
    const bool sameStars = oldStarred == m_starred;
    ChangedRoles changed;
    // When neither cards nor stars changed, `changed` stays an empty function and applyKeys
    // reports no content changes.
    if (!sameCards || !sameStars) {
        changed = [&](qint64 id) {
            QList<int> roles;
            if (!sameCards && !sameKarta(oldKarty.find(id), m_karty.find(id)))
                roles = kartaContentRoles();
            if (!sameStars && oldStarred.contains(id) != m_starred.contains(id))
                roles << StarredRole;
            return roles;
        };
    }
    applyKeys(visibleKarty, changed);
}
