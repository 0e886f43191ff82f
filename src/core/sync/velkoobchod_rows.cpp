/*
 * Groups live wholesaler entities into one row per name and sorts each row's entities so the shown
 * one comes first. It then gives each row a key. Built-in names take their fixed key. Other rows
 * keep a key already bound to one of their entities, and a contested key goes to the row whose
 * shown entity sorts first. Rows left without a key get a minted one. velkoobchodEntities works
 * the other way: it folds the entities bound to one key from the log and sorts them in the same
 * shown order. Stamps caches stamp lookups, so each gid's latest stamp is asked for at most once
 * per call.
 */
#include "core/sync/velkoobchod_rows.h"

#include "core/oplog/entity_tables.h"
#include "core/sync/projection_rows.h"
#include "core/sync/sync_store.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace synchro {

// A stamped entity comes before an unstamped one. With equal stamps, or none on either side, the
// greater gid wins, so "b" is shown before "a".
bool shownBefore(const VoCandidate& a, const VoCandidate& b) {
    if (a.latest && b.latest) {
        if (stampGt(*a.latest, *b.latest))
            return true;
        if (stampGt(*b.latest, *a.latest))
            return false;
    } else if (a.latest || b.latest) {
        return a.latest.has_value();
    }
    return a.gid > b.gid;
}

bool isBuiltInVelkoobchodKey(qint64 key) {
    return key == 0 || key == 1;
}

bool velkoobchodKeyFits(qint64 key, const QString& name) {
    const std::optional<qint64> builtIn = projection::builtInVelkoobchodKey(name);
    // A name with a built-in key fits only that key. For example, key 5 fits any name without a
    // built-in key, and key 0 fits none of those names.
    return builtIn ? *builtIn == key : !isBuiltInVelkoobchodKey(key);
}

namespace {

// Asks for each latest stamp once.
class Stamps {
public:
    explicit Stamps(const VoRowInputs& in)
        : m_in(in) {}

    // The first call for a gid asks the inputs and caches the answer, including an empty stamp, so
    // later calls reuse it.
    VoCandidate of(const QString& gid) {
        auto it = m_known.constFind(gid);
        if (it == m_known.constEnd())
            it = m_known.insert(gid, m_in.latest(gid));
        return VoCandidate{gid, *it};
    }
    bool before(const QString& a, const QString& b) { return shownBefore(of(a), of(b)); }

private:
    const VoRowInputs& m_in;
    QHash<QString, std::optional<Stamp>> m_known;
};

} // namespace

std::vector<VoRow> velkoobchodRows(const std::vector<std::pair<QString, QString>>& live,
                                   const VoRowInputs& in) {
    std::vector<VoRow> rows;
    QHash<QString, std::size_t> byName;
    // byName maps each name to its row index, so rows come in the order of their first entity.
    for (const auto& [gid, name] : live) {
        auto it = byName.constFind(name);
        if (it == byName.constEnd()) {
            it = byName.insert(name, rows.size());
            rows.push_back(VoRow{name, 0, {}});
        }
        rows[*it].gids.push_back(gid);
    }

    Stamps stamps(in);
    // Sorting puts the shown entity first. A single-entity row is not sorted, so no stamp is asked
    // for it.
    for (VoRow& row : rows)
        if (row.gids.size() > 1)
            std::sort(row.gids.begin(), row.gids.end(),
                      [&stamps](const QString& a, const QString& b) { return stamps.before(a, b); });

    // The keys each row may keep, in the order of its entities.
    std::vector<std::vector<qint64>> candidates(rows.size());
    QHash<qint64, int> wanted;
    std::vector<std::size_t> open;
    // 0 and 1 start taken, so no key assignment below can hand out a built-in key.
    QSet<qint64> taken{0, 1};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (const std::optional<qint64> builtIn = projection::builtInVelkoobchodKey(rows[i].name)) {
            rows[i].key = *builtIn;
            continue;
        }
        open.push_back(i);
        // Candidates follow the row's entity order, so the shown entity's bound key is tried
        // first. A key repeated within a row is listed once, and wanted counts the rows that want
        // each key.
        for (const QString& gid : rows[i].gids) {
            const std::optional<qint64> key = in.bound(gid);
            if (key && !isBuiltInVelkoobchodKey(*key) &&
                std::find(candidates[i].begin(), candidates[i].end(), *key) == candidates[i].end()) {
                candidates[i].push_back(*key);
                ++wanted[*key];
            }
        }
    }
    // Only when rows compete for a key does the order in which they choose matter.
    const bool contested = std::any_of(wanted.cbegin(), wanted.cend(), [](int n) { return n > 1; });
    // Without contest each row's candidates are its own, so open order gives the same result. With
    // a contest, rows choose in the order of their shown entities.
    std::vector<std::size_t> choosing = open;
    if (contested)
        std::stable_sort(choosing.begin(), choosing.end(), [&](std::size_t a, std::size_t b) {
            return stamps.before(rows[a].gids.front(), rows[b].gids.front());
        });
    std::vector<bool> keyed(rows.size(), false);
    // Each row takes its first candidate not yet taken. If rows A and B are both bound to key 7
    // and A chooses first, A gets 7 and B falls to its next free candidate or a minted key.
    for (const std::size_t i : choosing)
        for (const qint64 key : candidates[i])
            if (!taken.contains(key)) {
                taken.insert(key);
                rows[i].key = key;
                keyed[i] = true;
                break;
            }
    // Minting runs in row order, so new keys follow the order of the rows' first entities.
    for (const std::size_t i : open)
        if (!keyed[i])
            rows[i].key = in.mint();
    return rows;
}

// Collects the gids bound to key, folds each from the log, keeps the live entities of the
// wholesaler type and sorts them so the shown one comes first.
std::vector<std::pair<QString, MaterialisedEntity>> velkoobchodEntities(db::Sql& sql, qint64 key) {
    const QString& etype = velkoobchodTable().etype;
    std::vector<QString> bound;
    for (const data::Row& row : sql.select(
             QStringLiteral("SELECT gid FROM sync_gid WHERE etype = ? AND local_id = ?"), {etype, key}))
        if (std::optional<QString> gid = row.text(u"gid"))
            bound.push_back(std::move(*gid));

    SyncStore store(sql);
    std::vector<std::pair<VoCandidate, MaterialisedEntity>> live;
    for (const QString& gid : bound) {
        const std::optional<Ent> ent = store.foldEntity(gid);
        // A gid whose log has no operations is skipped.
        if (!ent)
            continue;
        MaterialisedEntity m = materialiseEntity(*ent);
        if (m.live && m.isType(etype))
            live.emplace_back(VoCandidate{gid, ent->latestStamp()}, std::move(m));
    }
    std::sort(live.begin(), live.end(),
              [](const auto& a, const auto& b) { return shownBefore(a.first, b.first); });
    std::vector<std::pair<QString, MaterialisedEntity>> out;
    out.reserve(live.size());
    for (auto& [candidate, m] : live)
        out.emplace_back(std::move(candidate.gid), std::move(m));
    return out;
}

} // namespace synchro
