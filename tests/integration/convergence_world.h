#pragma once

#include "convergence_ledger.h"
#include "devserver_process.h"

#include "core/data_models/row.h"
#include "core/engine/sync_engine.h"
#include "core/misc/clock.h"
#include "core/remote/credentials.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace db {
class Database;
}

namespace conv {

// One user's three devices and the stand-in server, driven by a seeded generator: user writes of
// the data layer, pushes, pulls and faults, each step awaited before the next. Everything recorded
// goes into a ledger that predicts what the devices must show once they have met.
class World {
public:
    static constexpr int kDevices = 3;

    World(std::uint64_t seed, const QString& folder, int maxPull);
    ~World();

    // The random phase.
    void play(int steps);
    // Pushes and pulls on every device until nothing moves.
    void settle();
    // Every way in which the devices, the server and the ledger disagree.
    QStringList problems();

    // What the run went through: operations, faults that struck, confirmations checked.
    QString summary() const;

    // What the run covered of the merge's harder cases.
    struct Coverage {
        // Pairs of edits of one entity, neither made with the other seen, of different fields.
        int concurrentEdits = 0;
        // Wholesaler names that several wholesalers carried, the built-in ones among them.
        int sharedVoNames = 0;
        int sharedBuiltInVoNames = 0;
        int voRenames = 0;
    };
    Coverage coverage() const;

    // The steps so far, one line each.
    const QStringList& trace() const { return m_trace; }

private:
    struct Device {
        QString name;
        std::shared_ptr<db::Database> database;
        QString deviceId;
        qint64 scannedSeq = 0;
    };
    // A confirmation and the operations of its order that the confirming device had then.
    struct Confirmation {
        QString gid;
        std::set<QString> known; // the order's operations on the device, the confirmation's own included
        bool projectionCurrent = false;
    };

    Device& use(int device);
    // The synchronisation engine of a device, through the server's current address.
    engine::SyncEngine engineOf(const Device& device) const;
    void note(const QString& line) { m_trace << line; }
    int below(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(m_rng)); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_rng); }
    template <typename T> const T& pick(const QList<T>& list) { return list.at(below(int(list.size()))); }
    QString tag();

    // Reads the device's new local operations into the ledger; returns them.
    std::vector<synchro::Op> scan(Device& device);
    // Scans and checks that the write made a new entity of this etype under a fresh identifier.
    void expectNewEntity(Device& device, const QString& etype);
    // The stored row of an entity.
    data::Row storedRow(const QString& etype, qint64 key);
    // Scans after a save of an existing entity and checks that its edit names exactly the columns and
    // references whose stored value differs from `before` (a cleared one as null), with their new
    // values; notes the edit for counting concurrent ones.
    void expectEdit(Device& device, const QString& etype, qint64 key, const data::Row& before);
    // Pairs of edits of one entity on two devices, neither made with the other known, that changed
    // different columns.
    int concurrentEditsOfDifferentFields() const;

    void userWrite(int device);
    void newKarta(Device& d);
    void editKarta(Device& d);
    void rmKarta(Device& d);
    void newPoznamka(Device& d);
    void editPoznamka(Device& d);
    void newObjednavka(Device& d);
    void editObjednavka(Device& d, bool changeCatalogue);
    void confirmObjednavka(Device& d);
    void reopenObjednavka(Device& d);
    void rmObjednavka(Device& d);
    // A name for a wholesaler: often one that other devices give theirs too.
    QString voName(Device& d);
    void editVelkoobchod(Device& d);
    void newVelkoobchod(Device& d);

    int push(int device);
    int pull(int device, bool withHead);
    void pushWithLostReply(int device);
    void pullFailingOnSecondPage(int device);
    qint64 serverHead(int device);

    std::mt19937_64 m_rng;
    QString m_folder;
    int m_maxPull;
    misc::ManualClock m_clock;
    misc::ScopedClock m_clockInUse{m_clock};
    remote::Credentials m_user;
    std::unique_ptr<test::DevserverProcess> m_server;
    std::vector<Device> m_devices;
    Ledger m_ledger;
    std::vector<Confirmation> m_confirmations;
    // An edit operation, what it changed and the operations of its entity the device had then.
    struct EditSeen {
        QString gid;
        QString opid;
        std::set<QString> changed;
        std::set<QString> known;
    };
    std::vector<EditSeen> m_edits;
    QStringList m_trace;
    QStringList m_problems;
    int m_counter = 0;
    int m_lostReplies = 0;
    int m_brokenPulls = 0;
    int m_restarts = 0;
    int m_checkedConfirmations = 0;
    int m_voRenames = 0;
};

} // namespace conv
