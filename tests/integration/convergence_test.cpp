// Three devices of one user against the stand-in server: seeded random user writes, pushes, pulls,
// lost replies, broken pulls and server restarts; afterwards every device shows the same data, the
// data the greatest stamps of all writes make.
//
// TARVIK_CONVERGENCE_SEEDS (how many seeds, default 4), TARVIK_CONVERGENCE_SEED (the first, default
// 1) and TARVIK_CONVERGENCE_STEPS (steps per seed, default 150) set the run.
#include "convergence_world.h"

#include <QMutex>
#include <QTemporaryDir>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <iostream>
#include <memory>

namespace {

std::uint64_t envNumber(const char* name, std::uint64_t fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtoull(value, nullptr, 10) : fallback;
}

// Keeps the last lines of the debug log, which is far too long to print whole.
class RecentLog {
public:
    RecentLog() { previous = qInstallMessageHandler(&RecentLog::handle); }
    ~RecentLog() { qInstallMessageHandler(previous); }
    RecentLog(const RecentLog&) = delete;
    RecentLog& operator=(const RecentLog&) = delete;

    static QStringList tail() {
        QMutexLocker lock(&mutex);
        return QStringList(lines.begin(), lines.end());
    }
    static void clear() {
        QMutexLocker lock(&mutex);
        lines.clear();
    }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message) {
        QMutexLocker lock(&mutex);
        lines.push_back(message);
        if (lines.size() > 80)
            lines.pop_front();
    }

    static inline QMutex mutex;
    static inline std::deque<QString> lines;
    QtMessageHandler previous = nullptr;
};

QString tailOf(const QStringList& lines, int n) {
    return lines.mid(std::max<qsizetype>(0, lines.size() - n)).join(QStringLiteral("\n  "));
}

} // namespace

TEST(Convergence, ThreeDevicesShowTheSameGreatestStampsAfterWritesSyncsAndFaults) {
#ifndef TARVIK_DEV_CA
    GTEST_SKIP() << "needs a build that trusts the development authority (TARVIK_DEV_CA)";
#endif
    const std::uint64_t first = envNumber("TARVIK_CONVERGENCE_SEED", 1);
    const std::uint64_t seeds = envNumber("TARVIK_CONVERGENCE_SEEDS", 4);
    const int steps = int(envNumber("TARVIK_CONVERGENCE_STEPS", 150));
    RecentLog log;
    conv::World::Coverage covered;
    for (std::uint64_t seed = first; seed < first + seeds; ++seed) {
        RecentLog::clear();
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        std::unique_ptr<conv::World> world;
        QStringList problems;
        try {
            world = std::make_unique<conv::World>(seed, folder.path(), 3 + int(seed % 8));
            world->play(steps);
            world->settle();
            problems = world->problems();
            std::cout << "seed " << seed << ": " << world->summary().toStdString() << std::endl;
            const conv::World::Coverage c = world->coverage();
            covered.concurrentEdits += c.concurrentEdits;
            covered.sharedVoNames += c.sharedVoNames;
            covered.sharedBuiltInVoNames += c.sharedBuiltInVoNames;
            covered.voRenames += c.voRenames;
        } catch (const std::exception& e) {
            problems << QStringLiteral("failed: ") + QString::fromUtf8(e.what());
        }
        if (!problems.isEmpty()) {
            ADD_FAILURE() << "seed " << seed << " (again: TARVIK_CONVERGENCE_SEED=" << seed
                          << " TARVIK_CONVERGENCE_SEEDS=1)\n  "
                          << problems.join(QStringLiteral("\n  ")).toStdString() << "\nlast steps:\n  "
                          << (world ? tailOf(world->trace(), 40) : QString()).toStdString()
                          << "\nlast log lines:\n  " << tailOf(RecentLog::tail(), 40).toStdString();
            if (folder.autoRemove() && std::getenv("TARVIK_CONVERGENCE_KEEP")) {
                folder.setAutoRemove(false);
                std::cerr << "kept " << folder.path().toStdString() << "\n";
            }
        }
    }
    // A full run met the cases the merge must get right, not only easy histories; a rerun of one
    // seed need not.
    if (seeds >= 4) {
        EXPECT_GT(covered.concurrentEdits, 0);
        EXPECT_GT(covered.sharedVoNames, 0);
        EXPECT_GT(covered.sharedBuiltInVoNames, 0);
        EXPECT_GT(covered.voRenames, 0);
    }
}
