#pragma once

#include "app/velkoobchody_model.h"
#include "app/vos_state.h"

// After the Qt headers: moc cannot read <coroutine> before their definitions.
#include "app/sync_lane.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class AppCubit;

// The holder of the wholesaler list while the list is open. Every change builds the new full list,
// starts the write of the rows that differ from the last state known to be stored, and publishes the
// new state; an equal state is never published. A state counts as stored only once its write has
// committed; a write that fails shows a message bar, is journaled, and the list is read again from
// the database, so that nothing shown is unsaved.
//
// While it lives it may hold the synchronisation lane, so that no pull changes the wholesalers under
// the list's writes. Main thread only.
class VosCubit : public QObject {
    Q_OBJECT

    STATE_QML_PROPERTIES(VOS_STATE_FIELDS)
    // The visible wholesalers, notified with `all`.
    Q_PROPERTY(VelkoobchodyModel* visible READ visible NOTIFY allChanged)

public:
    // `app` shows the message bar of a failed write; `lane` is held until the holder goes.
    explicit VosCubit(VosState initial, std::optional<SyncLane::Pass> lane = std::nullopt,
                      QPointer<AppCubit> app = {}, QObject* parent = nullptr);
    ~VosCubit() override;

    // The wholesalers as the database lists them (by priorita).
    static QCoro::Task<VosState> initialState();
    // Enters the application's synchronisation lane (waiting for a run under way), then reads the
    // list: the holder of the open list.
    static QCoro::Task<std::unique_ptr<VosCubit>> open(QPointer<AppCubit> app);

    const VosState& state() const { return m_state; }
    // The last state whose write has committed.
    const VosState& lastSaved() const { return m_lastSaved; }
    bool holdsLane() const { return m_lane.has_value(); }
    // Lets the synchronisation lane go (the list is closing); its writes still end as they would.
    void releaseLane() { m_lane.reset(); }
    // Writes started and not yet ended.
    int writesRunning() const { return m_writesRunning; }

    // Moves a visible wholesaler; newIndex counts the slots before the moved one is taken out
    // (0 … visible count), so that moving the first of three to the end is (0, 3).
    void reorderVisible(qsizetype oldIndex, qsizetype newIndex);
    // Hides a visible wholesaler; false (nothing changes) for the last visible one.
    bool disableVisible(qsizetype index);
    // Puts the edited wholesaler in the place of a visible one; false (nothing changes) when it would
    // take the name of another wholesaler, visible or hidden.
    bool replaceVisible(qsizetype index, const Velkoobchod& vo);
    // A wholesaler from the editor of a new one: appended with the next key, or, when a wholesaler
    // of that name exists, in its place with its key.
    void newReturned(const Velkoobchod& vo);
    // Starts the write of the rows of `state` that the last stored state does not hold.
    void save(const VosState& state);
    // Reads the list from the database and shows it as stored.
    QCoro::Task<void> reload();

    VelkoobchodyModel* visible() { return &m_visible; }
    STATE_QML_GETTERS(VOS_STATE_FIELDS)

signals:
    void stateChanged();
    STATE_QML_SIGNALS(VOS_STATE_FIELDS)

private:
    // Saves the state of the new list, then publishes it.
    void change(const QList<Velkoobchod>& next);
    void emitState(VosState next);
    void notifyFields(const VosStateFields& changed);
    static QCoro::Task<void> write(QPointer<VosCubit> self, VosState state, QList<Velkoobchod> rows,
                                   quint64 seq);

    VosState m_state;
    VosState m_lastSaved;
    std::optional<SyncLane::Pass> m_lane;
    QPointer<AppCubit> m_app;
    VelkoobchodyModel m_visible;
    quint64 m_writeSeq = 0; // the number of the last write started
    quint64 m_savedSeq = 0; // ... and of the last that committed
    int m_writesRunning = 0;
};
