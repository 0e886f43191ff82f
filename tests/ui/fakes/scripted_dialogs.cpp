/*
 * Replays queued answers for the dialog and page fakes and records every call made to them.
 */
#include "ui/fakes/scripted_dialogs.h"

namespace test {

namespace {

// An empty script answers nullopt, just as a dismissed dialog does, so tests need not queue
// answers they never check.
std::optional<QVariant> next(std::deque<std::optional<QVariant>>& script) {
    if (script.empty())
        return std::nullopt;
    std::optional<QVariant> value = std::move(script.front());
    script.pop_front();
    return value;
}

} // namespace

QCoro::Task<std::optional<QVariant>> ScriptedDialogs::ask(ui::DialogRequest request) {
    requests.append(request);
    co_return next(m_script);
}

int ScriptedDialogs::openProgress(const QString& text) {
    progressTexts.append(text);
    openProgressIds.append(m_nextProgress);
    // Ids start at 1 and rise with each open; closeProgress removes its id again, so an empty list
    // means every opened progress was closed.
    return m_nextProgress++;
}

void ScriptedDialogs::closeProgress(int id) {
    openProgressIds.removeAll(id);
}

QCoro::Task<std::optional<QVariant>> ScriptedPages::push(QString route, QVariantMap args) {
    pushes.append({route, args});
    co_return next(m_script);
}

} // namespace test
