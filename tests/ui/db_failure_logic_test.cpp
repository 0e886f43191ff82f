// The choice on the screen of a database that cannot be opened: one way on at a time, starting over
// only where it is offered, Enter choosing the first button.
#include "ui/db_failure/db_failure_logic.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <optional>

namespace {

using Choice = ui::DbFailureLogic::Choice;

db::OpenFailure failureOf(db::OpenFailure::Kind kind) {
    return {.kind = kind, .path = QStringLiteral("/data/tarvik.release.db"), .blocked = {}, .detail = {}};
}

TEST(DbFailureLogic, AChoiceIsTakenOnceUntilTheNextOutcomeAndStartingOverOnlyForADamagedFile) {
    struct Case {
        const char* what;
        db::OpenFailure::Kind kind;
        void (ui::DbFailureLogic::*press)();
        std::optional<Choice> chosen;
    };
    const Case cases[] = {
        {"try again, damaged", db::OpenFailure::Kind::Damaged, &ui::DbFailureLogic::tryAgain,
         Choice::TryAgain},
        {"start over, damaged", db::OpenFailure::Kind::Damaged, &ui::DbFailureLogic::startOver,
         Choice::StartOver},
        {"Enter, damaged", db::OpenFailure::Kind::Damaged, &ui::DbFailureLogic::chooseMain,
         Choice::StartOver},
        {"start over, unwritable", db::OpenFailure::Kind::Unwritable, &ui::DbFailureLogic::startOver,
         std::nullopt},
        {"Enter, unwritable", db::OpenFailure::Kind::Unwritable, &ui::DbFailureLogic::chooseMain,
         Choice::TryAgain},
        {"Enter, unavailable", db::OpenFailure::Kind::Unavailable, &ui::DbFailureLogic::chooseMain,
         Choice::TryAgain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::DbFailureLogic logic;
        QSignalSpy chosen(&logic, &ui::DbFailureLogic::chosen);
        logic.show(failureOf(c.kind));
        (logic.*c.press)();
        (logic.*c.press)(); // a second press while the first runs
        if (c.chosen)
            logic.tryAgain(); // and the other button
        EXPECT_EQ(logic.busy(), c.chosen.has_value());
        ASSERT_TRUE(chosen.wait(c.chosen ? 5000 : 100) == c.chosen.has_value());
        ASSERT_EQ(chosen.count(), c.chosen ? 1 : 0);
        if (c.chosen) {
            EXPECT_EQ(chosen[0][0].value<Choice>(), *c.chosen);
        }

        // A failed way on makes the screen ready again, with its text.
        logic.showActionError(QStringLiteral("Soubor se nepodařilo přesunout stranou."));
        EXPECT_FALSE(logic.busy());
        logic.tryAgain();
        EXPECT_TRUE(logic.busy());
        EXPECT_EQ(logic.actionError(), QString());
    }
}

} // namespace
