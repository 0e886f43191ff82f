/*
 * Holds the wholesaler list being edited and keeps the database in step with it. Each edit copies
 * the full list, changes it and passes it to change, which starts a write of the rows that differ
 * from the last saved state and then publishes the new state. Writes are numbered. A finished
 * write advances the saved state only if no later write has already done so, and a failed one
 * reports the error and reloads the list from the database.
 */
#include "app/vos_cubit.h"

#include "app/app_cubit.h"
#include "app/app_log.h"
#include "app/root_error.h"
#include "app/spawn.h"
#include "core/db/db.h"
#include "core/remote/remote.h"

#include <QStringList>

using app::lcApp;

namespace {

QString texts(const QList<Velkoobchod>& list) {
    QStringList lines;
    for (const Velkoobchod& vo : list)
        lines << vo.toString();
    return lines.join(u'\n');
}

} // namespace

// The state read at opening counts as saved, so the first edit writes only the rows it changes.
VosCubit::VosCubit(VosState initial, std::optional<SyncLane::Pass> lane, QPointer<AppCubit> app,
                   QObject* parent)
    : QObject(parent)
    , m_state(initial)
    , m_lastSaved(std::move(initial))
    , m_lane(std::move(lane))
    , m_app(std::move(app)) {
    m_visible.update(m_state.visible());
}

VosCubit::~VosCubit() = default;

QCoro::Task<VosState> VosCubit::initialState() {
    auto read = DB::getVOs();
    VosState state(co_await std::move(read));
    qCDebug(lcApp).noquote() << QStringLiteral("initial state\n") + state.toString();
    co_return state;
}

// The sync lane is entered before the list is read, and the cubit keeps the pass; without an app
// the cubit opens without one.
QCoro::Task<std::unique_ptr<VosCubit>> VosCubit::open(QPointer<AppCubit> app) {
    std::optional<SyncLane::Pass> lane;
    if (app) {
        auto enter = app->lane().enter();
        lane.emplace(co_await std::move(enter));
    }
    auto read = initialState();
    VosState state = co_await std::move(read);
    co_return std::make_unique<VosCubit>(std::move(state), std::move(lane), app);
}

void VosCubit::reorderVisible(qsizetype oldIndex, qsizetype newIndex) {
    const qsizetype count = m_state.visible().size();
    if (oldIndex < 0 || oldIndex >= count || newIndex < 0 || newIndex > count) {
        qCDebug(lcApp) << "reorder: out of range" << oldIndex << newIndex;
        return;
    }
    // newIndex counts positions before the move, so a move down lands one place earlier: with
    // three visible rows, moving 0 to 3 targets 2, the last place. The visible positions are then
    // translated through vis2all into positions in the full list.
    const qsizetype target = oldIndex < newIndex ? newIndex - 1 : newIndex;
    QStringList map;
    for (qsizetype j : m_state.vis2all())
        map << QString::number(j);
    qCDebug(lcApp).noquote()
        << QStringLiteral("reorder %1 -> %2 [%3]").arg(oldIndex).arg(target).arg(map.join(u", "));
    const qsizetype from = m_state.vis2all()[oldIndex];
    const qsizetype to = m_state.vis2all()[target];
    qCDebug(lcApp).noquote() << QStringLiteral("%1 -> %2").arg(from).arg(to);
    QList<Velkoobchod> next = m_state.all;
    next.move(from, to);
    change(reprioritized(next));
}

bool VosCubit::disableVisible(qsizetype index) {
    qCDebug(lcApp) << "disable visible" << index;
    if (index < 0 || index >= m_state.visible().size())
        return false;
    // Refuses when fewer than two rows are visible, so the last wholesaler shown cannot be
    // disabled.
    if (m_state.visible().size() < 2) {
        qCDebug(lcApp) << "cannot disable last";
        return false;
    }
    QList<Velkoobchod> next = m_state.all;
    const qsizetype at = m_state.vis2all()[index];
    // Disabling changes only the row's flag and leaves the priorities as they are.
    next[at] = next[at].copyWith({.enabled = 0});
    change(next);
    return true;
}

bool VosCubit::replaceVisible(qsizetype index, const Velkoobchod& vo) {
    qCDebug(lcApp).noquote() << QStringLiteral("replace visible %1 -> ").arg(index) + vo.toString();
    if (index < 0 || index >= m_state.visible().size())
        return false;
    // The name is unique in the table: taking another row's name would replace that row.
    if (m_state.allOtherNames(index).contains(vo.jmeno())) {
        qCDebug(lcApp).noquote() << QStringLiteral("replace refused: the name '") + vo.jmeno() +
                                        QStringLiteral("' belongs to another wholesaler");
        return false;
    }
    QList<Velkoobchod> next = m_state.all;
    next[m_state.vis2all()[index]] = vo;
    change(next);
    return true;
}

void VosCubit::newReturned(const Velkoobchod& vo) {
    qCDebug(lcApp).noquote() << QStringLiteral("new ret ") + vo.toString();
    QList<Velkoobchod> next = m_state.all;
    // A returned wholesaler whose name is already listed replaces that row but keeps its id.
    // Otherwise it gets one more than the largest id, which is 1 in an empty list.
    if (const auto at = m_state.findByJmeno(vo.jmeno())) {
        next[*at] = vo.copyWith({.id = next[*at].id()});
    } else {
        qint64 maxId = 0;
        for (const Velkoobchod& other : next)
            maxId = std::max(maxId, other.id());
        next.append(vo.copyWith({.id = maxId + 1}));
    }
    change(reprioritized(next));
}

void VosCubit::change(const QList<Velkoobchod>& next) {
    VosState state(next);
    save(state);
    emitState(std::move(state));
}

void VosCubit::save(const VosState& state) {
    qCDebug(lcApp).noquote() << QStringLiteral("save state ") + state.toString();
    QList<Velkoobchod> changed;
    for (const Velkoobchod& vo : state.all)
        if (!m_lastSaved.contains(vo))
            changed.append(vo);
    qCDebug(lcApp).noquote() << QStringLiteral("will save\n") + texts(changed);
    // A list equal to the saved one, row for row, starts no write and takes no sequence number.
    if (changed.isEmpty())
        return;
    ++m_writesRunning;
    // The sequence number is taken at the start, so it orders writes by when they began.
    app::spawn(write(this, state, std::move(changed), ++m_writeSeq), QStringLiteral("VosCubit.save"));
}

QCoro::Task<void> VosCubit::write(QPointer<VosCubit> self, VosState state, QList<Velkoobchod> rows,
                                  quint64 seq) {
    std::exception_ptr failure;
    try {
        auto store = DB::saveVOS(std::move(rows));
        co_await std::move(store);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    --self->m_writesRunning;
    if (!failure) {
        // Writes commit in the order they started; a later one that committed already holds this.
        if (seq > self->m_savedSeq) {
            self->m_savedSeq = seq;
            self->m_lastSaved = std::move(state);
        }
        co_return;
    }
    app::reportRootError(failure, QStringLiteral("VosCubit.save"));
    if (self->m_app)
        self->m_app->errSnack(QStringLiteral("Změny velkoobchodů se nepodařilo uložit. ") +
                              remote::Remote::err2Msg(failure));
    // The list shown may hold edits the database refused, so it is replaced by what the database
    // holds.
    auto reload = self->reload();
    co_await std::move(reload);
}

QCoro::Task<void> VosCubit::reload() {
    const QPointer<VosCubit> self(this);
    const quint64 startedAfter = m_writeSeq;
    auto read = DB::getVOs();
    VosState stored(co_await std::move(read));
    // A write started meanwhile ends with its own outcome, which is newer than this reading.
    if (!self || self->m_writeSeq != startedAfter)
        co_return;
    qCDebug(lcApp).noquote() << QStringLiteral("reloaded\n") + stored.toString();
    self->m_lastSaved = stored;
    // Every write started so far now counts as settled, so older writes that finish later cannot
    // overwrite m_lastSaved with their older state.
    self->m_savedSeq = self->m_writeSeq;
    self->emitState(std::move(stored));
}

void VosCubit::emitState(VosState next) {
    // An identical state emits nothing. The visible-row model is rebuilt only when the full list
    // changed, and the per-field signals go out before stateChanged.
    const VosStateFields changed = changedFields(m_state, next);
    if (changed.none())
        return;
    m_state = std::move(next);
    if (has(changed, VosStateField::all))
        m_visible.update(m_state.visible());
    notifyFields(changed);
    emit stateChanged();
}

STATE_DEFINE_NOTIFY_FIELDS(VosCubit, VosStateField, VosStateFields, VOS_STATE_FIELDS)
