// Switches the login of the database file given as its first argument from "ada" to "bob" against the
// server at the second, and kills itself at the point named by the third: "push" (while pushing),
// "pushed" (after the push), "commit:N" (in the N-th commit of the switch) or "switched" (once the
// switch has committed). Prints "switched" when it got through.
#include "app/app_cubit.h"
#include "app/spawn.h"
#include "core/db/db.h"

#include "support/coro.h"

#include <QCoreApplication>
#include <QTextStream>

#include <csignal>
#include <sqlite3.h>
#include <unistd.h>

namespace {

[[noreturn]] void die() {
    ::kill(::getpid(), SIGKILL);
    for (;;)
        ::pause();
}

QString killAt;
int commitsToKill = 0;
int commits = 0;

// The program's engine, killed where asked.
class KillingEngine final : public AppEngine {
public:
    explicit KillingEngine(std::shared_ptr<AppEngine> program)
        : real(std::move(program)) {}

    std::shared_ptr<AppEngine> real;
    bool armed = false;

    QCoro::Task<engine::SyncProbe> probe() override { co_return co_await real->probe(); }
    QCoro::Task<PullCount> pull(remote::Credentials credentials, synchro::Progress progress,
                                std::optional<qint64> headSeq) override {
        co_return co_await real->pull(std::move(credentials), std::move(progress), headSeq);
    }
    QCoro::Task<int> push(remote::Credentials credentials, synchro::Progress progress) override {
        if (armed && killAt == QStringLiteral("push"))
            die();
        const int pushed = co_await real->push(std::move(credentials), std::move(progress));
        if (armed && killAt == QStringLiteral("pushed"))
            die();
        co_return pushed;
    }
    QCoro::Task<bool> hasUnpushed() override {
        // The first question after the switch comes from the reload of the panels.
        if (armed && killAt == QStringLiteral("switched") && switchedOnce)
            die();
        co_return co_await real->hasUnpushed();
    }
    QCoro::Task<bool> needsOnboarding() override { co_return co_await real->needsOnboarding(); }
    QCoro::Task<void> markOnboarded() override { co_await real->markOnboarded(); }
    QCoro::Task<bool> hasLocalUserData() override { co_return co_await real->hasLocalUserData(); }
    QCoro::Task<bool> needsReproject() override { co_return co_await real->needsReproject(); }
    QCoro::Task<void> reproject(synchro::Progress progress) override {
        co_await real->reproject(std::move(progress));
    }
    bool switchedOnce = false;
};

void settle() {
    for (int quiet = 0; quiet < 3;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        quiet = app::spawnedRunning() == 0 ? quiet + 1 : 0;
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 4)
        return 2;
    DB::useDatabase(DB::openAt(QString::fromLocal8Bit(argv[1])));
    const remote::Channel channel{QUrl(QString::fromLocal8Bit(argv[2]))};
    killAt = QString::fromLocal8Bit(argv[3]);
    if (killAt.startsWith(QStringLiteral("commit:")))
        commitsToKill = killAt.mid(7).toInt();

    auto engine = std::make_shared<KillingEngine>(AppEngine::program(channel));
    db::OptionMap options = test::run(DB::getOptionMap());
    AppCubit cubit(AppState::fromMap(options, QStringLiteral("2.0.0")), engine, AppServer::program(channel));
    settle();
    engine->armed = true;
    if (commitsToKill > 0)
        test::run(DB::run([](db::Sql& sql) {
            sqlite3_commit_hook(
                sql.handle(),
                [](void*) {
                    if (++commits == commitsToKill)
                        die();
                    return 0;
                },
                nullptr);
        }));

    QTextStream out(stdout);
    bool switched = false;
    try {
        switched = test::run(cubit.changeCredentials(QStringLiteral("bob"), QStringLiteral("heslo")));
    } catch (const std::exception& e) {
        out << "failed " << e.what() << Qt::endl;
        return 1;
    }
    engine->switchedOnce = switched;
    settle();
    out << (switched ? "switched" : "refused") << Qt::endl;
    DB::useDatabase(nullptr);
    return switched ? 0 : 1;
}
