#pragma once

#include "ui/dialogs/dialogs.h"
#include "ui/navigation/pages.h"

#include <QList>
#include <deque>
#include <optional>

namespace test {

// Dialogs that answer from a script, in order, and record what was asked. An unscripted request
// answers nothing.
class ScriptedDialogs final : public ui::Dialogs {
public:
    void answer(std::optional<QVariant> value) { m_script.push_back(std::move(value)); }

    QCoro::Task<std::optional<QVariant>> ask(ui::DialogRequest request) override;
    int openProgress(const QString& text) override;
    void closeProgress(int id) override;

    QList<ui::DialogRequest> requests;
    QStringList progressTexts;
    QList<int> openProgressIds;

private:
    std::deque<std::optional<QVariant>> m_script;
    int m_nextProgress = 1;
};

// Pages that close at once with a scripted result, in order, and record what was pushed.
class ScriptedPages final : public ui::Pages {
public:
    struct Push {
        QString route;
        QVariantMap args;
    };

    void result(std::optional<QVariant> value) { m_script.push_back(std::move(value)); }

    QCoro::Task<std::optional<QVariant>> push(QString route, QVariantMap args = {}) override;
    void pop() override { ++pops; }

    QList<Push> pushes;
    int pops = 0;

private:
    std::deque<std::optional<QVariant>> m_script;
};

} // namespace test
