// AppCubit: the message bar and the failure path of server calls.
#include "app/app_cubit.h"

#include "app/net_error.h"
#include "app/spawn.h"
#include "core/db/db.h"

#include <QDebug>

// Error bars use the short duration and may carry an action with its label; runSnackAction runs
// that action.
void AppCubit::errSnack(QString text, std::function<void()> action, std::optional<QString> label) {
    SnackOptions options{.action = std::move(action), .label = std::move(label), .duration = Snack::kShort};
    publish({.snack = Snack(Snack::Kind::ErrSnack, std::move(text), std::move(options))});
}

void AppCubit::goodSnack(QString text, std::chrono::milliseconds duration) {
    SnackOptions options{.duration = duration};
    publish({.snack = Snack(Snack::Kind::GoodSnack, std::move(text), std::move(options))});
}

void AppCubit::snackDone() {
    app::guardEntry(QStringLiteral("AppCubit.snackDone"), [&] {
        if (m_state.snack)
            publish({.nullSnack = true});
    });
}

void AppCubit::runSnackAction() {
    app::guardEntry(QStringLiteral("AppCubit.runSnackAction"), [&] {
        if (m_state.snack && m_state.snack->action()) {
            // The action is copied out of the state before it runs, so the call does not depend on
            // the bar staying in the state while the action publishes.
            const std::function<void()> action = m_state.snack->action();
            action();
        }
    });
}

void AppCubit::handleNetError(const std::exception_ptr& error,
                              const remote::Remote::MessageOverrides& overrides) {
    // describeNetError builds the bar text using the per-fault overrides; when it also gives a
    // journal text, that write is spawned without waiting.
    const app::NetError failure = app::describeNetError(error, overrides);
    if (failure.journal)
        app::spawn(DB::pushIntoJournal(*failure.journal), QStringLiteral("AppCubit.handleNetError"));
    errSnack(failure.message);
}
