/*
 * Applies a new key list to the model as Qt row signals rather than a reset wherever it can.
 * applyKeys removes rows whose keys are gone, moves the kept rows into the new order, inserts the
 * new rows and finally reports changed roles. Each step updates m_keys together with the views, so
 * the next step works on the updated list. Removal and reordering give up past fixed limits, and
 * duplicate keys on either side go straight to a reset.
 */
#include "app/keyed_list_model.h"

#include <QSet>

namespace {

// Beyond these, a reset costs the views less than reporting the pieces one by one.
constexpr int kMaxRuns = 256;
constexpr int kMaxMoves = 64;

bool unique(const QList<qint64>& keys) {
    QSet<qint64> seen;
    seen.reserve(keys.size());
    for (const qint64 key : keys) {
        if (seen.contains(key))
            return false;
        seen.insert(key);
    }
    return true;
}

} // namespace

int KeyedListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_keys.size());
}

void KeyedListModel::applyKeys(const QList<qint64>& newKeys, const ChangedRoles& changedRoles) {
    const qsizetype before = m_keys.size();
    // A list that shares m_keys' storage is the same list: no rows move, and only their contents
    // may have changed.
    if (newKeys.constData() == m_keys.constData() && newKeys.size() == m_keys.size()) {
        reportChanged(changedRoles);
        return;
    }
    const bool newUnique = unique(newKeys);
    // Short-circuiting sets the order: removal runs before reordering, and if either gives up, the
    // model resets from whatever rows it had reached.
    if (!newUnique || !m_keysUnique || !removeMissing(newKeys) || !reorder(newKeys)) {
        reset(newKeys);
        m_keysUnique = newUnique;
    } else {
        insertNew(newKeys);
        m_keys = newKeys; // equal by now; sharing it makes the next equal list a quick match
        reportChanged(changedRoles);
    }
    if (m_keys.size() != before)
        emit countChanged();
}

void KeyedListModel::reset(const QList<qint64>& newKeys) {
    beginResetModel();
    m_keys = newKeys;
    endResetModel();
}

bool KeyedListModel::removeMissing(const QList<qint64>& newKeys) {
    const QSet<qint64> wanted(newKeys.cbegin(), newKeys.cend());
    // Runs of rows to remove, found first so that a scattered change can be reset instead.
    QList<std::pair<qsizetype, qsizetype>> runs;
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        if (wanted.contains(m_keys[i]))
            continue;
        // Consecutive missing rows extend the last run, so missing rows 1, 2 and 4 give runs (1,2)
        // and (4,4).
        if (!runs.isEmpty() && runs.back().second == i - 1)
            runs.back().second = i;
        else
            runs.append({i, i});
    }
    if (runs.size() > kMaxRuns)
        return false;
    // Runs are removed starting from the last, so the indices of earlier runs stay valid.
    for (auto run = runs.crbegin(); run != runs.crend(); ++run) {
        beginRemoveRows(QModelIndex(), int(run->first), int(run->second));
        m_keys.remove(run->first, run->second - run->first + 1);
        endRemoveRows();
    }
    return true;
}

bool KeyedListModel::reorder(const QList<qint64>& newKeys) {
    const QSet<qint64> kept(m_keys.cbegin(), m_keys.cend());
    QList<qint64> target;
    target.reserve(m_keys.size());
    // target is the new order of the remaining rows and holds the same keys as m_keys, so each
    // mismatch finds its key later in the list.
    for (const qint64 key : newKeys)
        if (kept.contains(key))
            target.append(key);
    int moves = 0;
    for (qsizetype i = 0; i < target.size(); ++i) {
        if (m_keys[i] == target[i])
            continue;
        if (++moves > kMaxMoves)
            return false;
        // Moving the wanted key up to i leaves every row before i fixed; for example, a, b, c
        // becomes c, a, b with a single move of c to 0.
        const qsizetype from = m_keys.indexOf(target[i], i + 1);
        beginMoveRows(QModelIndex(), int(from), int(from), QModelIndex(), int(i));
        m_keys.move(from, i);
        endMoveRows();
    }
    return true;
}

void KeyedListModel::insertNew(const QList<qint64>& newKeys) {
    // The kept rows stand in the new order now; what is missing is new, inserted run by run.
    qsizetype i = 0;
    while (i < newKeys.size()) {
        if (i < m_keys.size() && m_keys[i] == newKeys[i]) {
            ++i;
            continue;
        }
        // Up to the next kept row, or to the end when none follows.
        qsizetype end = i;
        if (i >= m_keys.size())
            end = newKeys.size();
        else
            while (newKeys[end] != m_keys[i])
                ++end;
        beginInsertRows(QModelIndex(), int(i), int(end - 1));
        // Placeholder keys are inserted and then overwritten with the new keys before
        // endInsertRows.
        m_keys.insert(i, end - i, 0);
        for (qsizetype k = i; k < end; ++k)
            m_keys[k] = newKeys[k];
        endInsertRows();
        i = end;
    }
}

void KeyedListModel::reportChanged(const ChangedRoles& changedRoles) {
    if (!changedRoles)
        return;
    qsizetype runStart = -1;
    QList<int> runRoles;
    const auto flush = [&](qsizetype end) {
        if (runStart >= 0)
            emit dataChanged(index(int(runStart)), index(int(end - 1)), runRoles);
        runStart = -1;
    };
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        const QList<int> roles = changedRoles(m_keys[i]);
        if (roles.isEmpty()) {
            flush(i);
            continue;
        }
        // Adjacent rows with the same role list share one dataChanged; an unchanged row or a
        // different list ends the run.
        if (runStart >= 0 && roles != runRoles)
            flush(i);
        if (runStart < 0) {
            runStart = i;
            runRoles = roles;
        }
    }
    flush(m_keys.size());
}
