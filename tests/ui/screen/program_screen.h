#pragma once

#include "cycle_fixture.h"
#include "ui/screen/screen.h"
#include "ui/startup/startup.h"

#include <functional>
#include <memory>

class QQuickItem;

namespace test {

// The whole program against the stand-in server: the start-up in a fresh window over the test's
// database, with the holder's timers on the test's clock.
class ProgramScreen : public DevserverCycleTest {
protected:
    std::unique_ptr<Screen> screen;
    std::unique_ptr<ui::Startup> startup;

    // The program's start-up in a fresh window, to its end.
    void start();
    // Closes the program: the screens first, then the holder they bind to.
    void quit();
    AppCubit& holder() { return *startup->cubit(); }

    // Runs the event loop, the holder's timers included, until `done` holds.
    bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 60000);
    // The visible item of that name, waited for with the holder's timers running; nullptr when none came.
    QQuickItem* shown(const QString& name);
    // The `text` of the item of that name, "<none>" when there is none.
    QString text(const QString& name) const;
    bool visible(const QString& name) const;
    void typeInto(const QString& field, const QString& text);
    // The text of the badge of a home tab, empty when it shows none.
    QString badge(const QString& tab);
    // The stand-in server's call log as it stands: one JSON line per call.
    QString serverCalls() const;

    void TearDown() override;
};

// The first visible item of that name below `root`, or nullptr.
QQuickItem* childNamed(QQuickItem* root, const QString& name);

} // namespace test
