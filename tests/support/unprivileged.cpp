/*
 * Reruns the current test as the unprivileged user kUnprivilegedId when this process is root, so
 * tests about file modes check something real. runWhereModesBind answers true at once for a
 * non-root process. Otherwise it checks with othersCanRun that the test binary can be reached by
 * others. It then prepares a temporary home owned by that user and starts the same binary under
 * setpriv, filtered to this one test. The child must exit normally with code 0 and report one
 * passed test. After a rerun or a skip the answer is always false, so the caller's own run stops.
 */
#include "support/unprivileged.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace test {

namespace {

// Gives the path to kUnprivilegedId as both owner and group; true only when chown succeeds.
bool giveToUnprivileged(const QString& path) {
    return ::chown(QFile::encodeName(path).constData(), kUnprivilegedId, kUnprivilegedId) == 0;
}

// Whether a user without rights of its own can run `file`: it and every folder above it may be
// entered by others. A checkout under a private folder (root's home) cannot be.
bool othersCanRun(const QString& file) {
    // Walks from the file itself up through each parent, since QFileInfo::path() drops one
    // component per step; the walk ends at the root.
    for (QString path = QFileInfo(file).absoluteFilePath();; path = QFileInfo(path).path()) {
        struct stat st {};
        // A failing stat, or a missing execute bit for others on the file or on any folder, stops
        // the walk with false.
        if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !(st.st_mode & S_IXOTH))
            return false;
        if (QFileInfo(path).isRoot())
            return true;
    }
}

} // namespace

bool runWhereModesBind() {
    if (::geteuid() != 0)
        return true;
    // The filter is "Suite.Name", so the child runs only this test and not the whole binary.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter =
        QString::fromUtf8(info->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(info->name());
    // GTEST_SKIP() returns void from the function it is in, so the skip is recorded directly here
    // and false is returned by hand.
    if (!othersCanRun(QCoreApplication::applicationFilePath())) {
        // Root ignores the modes and nobody cannot reach this build: there is no user they bind.
        ::testing::internal::AssertHelper(::testing::TestPartResult::kSkip, __FILE__, __LINE__,
                                          "the user nobody cannot reach this build's folder, so file "
                                          "modes cannot be tried here") = ::testing::Message();
        return false;
    }
    QTemporaryDir home;
    if (!home.isValid() || !giveToUnprivileged(home.path())) {
        ADD_FAILURE() << "cannot prepare a folder for the user nobody";
        return false;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("TMPDIR"), home.path());
    // The runtime folder belongs to the starting user, so the child gets none.
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    // The original authority file may not be readable by nobody, so a copy owned by that user
    // replaces it in the child's environment.
    if (const QString xauth = env.value(QStringLiteral("XAUTHORITY")); !xauth.isEmpty()) {
        const QString copy = home.filePath(QStringLiteral("Xauthority"));
        if (!QFile::copy(xauth, copy) || !giveToUnprivileged(copy)) {
            ADD_FAILURE() << "cannot copy the X authority for the user nobody";
            return false;
        }
        env.insert(QStringLiteral("XAUTHORITY"), copy);
    }
    QProcess child;
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(home.path());
    child.setProcessChannelMode(QProcess::MergedChannels);
    const QString id = QString::number(kUnprivilegedId);
    // setpriv sets the real and effective user and group and drops supplementary groups; "--" ends
    // its options before the command.
    child.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=") + id, QStringLiteral("--regid=") + id,
                 QStringLiteral("--clear-groups"), QStringLiteral("--"),
                 QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=") + filter});
    // Waits up to 600,000 ms (10 minutes); on timeout finished is false and the expectation below
    // fails.
    const bool finished = child.waitForFinished(600'000);
    const QString output = QString::fromUtf8(child.readAll());
    // The summary check guards against a filter that matches nothing, which gtest still ends with
    // code 0 and "0 tests".
    EXPECT_TRUE(finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
                output.contains(QStringLiteral("[  PASSED  ] 1 test")))
        << "the test as the user nobody:\n"
        << output.toStdString();
    return false;
}

} // namespace test
