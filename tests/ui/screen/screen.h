#pragma once

#include <QCoroTask>
#include <QPointF>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class AppCubit;
class QQuickItem;
class QQuickWindow;

namespace ui {
class DialogService;
class Navigator;
class Theme;
} // namespace ui

namespace test {

// How long a test waits for what it expects, however loaded the machine; waits end as soon as
// their condition holds.
constexpr int kPatienceMs = 20000;

struct ScreenOptions {
    int width = 1200;
    int height = 800;
    int appTheme = 0;          // without a holder
    AppCubit* cubit = nullptr; // the holder QML's AppCubit is; the window then follows its theme
    bool root = false;         // with a holder: the program's root screen under the pages
};

// The program's window (TarvikWindow) in the X server, for driving with real mouse and key events.
// Items are found by objectName, in the window and in its open popups.
class Screen {
public:
    explicit Screen(ScreenOptions options = {});
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    QQmlEngine& engine() { return m_engine; }
    QQuickWindow& window() { return *m_window; }
    ui::DialogService& dialogs();
    ui::Navigator& navigator();
    ui::Theme& theme();

    // The theme of a window without a holder.
    void setAppTheme(int appTheme);
    void resize(int width, int height);

    // The item of that objectName (the visible one when several have it), or nullptr.
    QQuickItem* find(const QString& objectName) const;
    // Waits until a visible item of that name exists; fails the test and returns nullptr when none comes.
    QQuickItem* waitFor(const QString& objectName, int timeoutMs = kPatienceMs) const;
    bool waitUntil(const std::function<bool()>& condition, int timeoutMs = kPatienceMs) const;
    // Waits until the screen stands still: no popup opening or closing, no page transition, and a
    // frame drawn since. Fails the test when it does not.
    void settle() const;
    // Only for checking that something does not happen: lets the events of that long run.
    void pause(int ms) const;

    // A left click in the item (at its centre unless a point in its own coordinates is given).
    void click(QQuickItem* item, std::optional<QPointF> at = std::nullopt);
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Types the text key by key; letters beyond ASCII as key events carrying their text.
    void type(const QString& text);

    // Every visible control a person can use (buttons, sliders, text fields, tap areas) that has no
    // accessible name, described by its type and objectName.
    QStringList unnamedControls() const;

    // Saves the window as screenshots/<name>.png under the build tree; returns the file's path.
    QString screenshot(const QString& name);
    // Saves <name>_light and <name>_dark, switching the holder's theme, and leaves it light.
    void screenshotBothThemes(const QString& name, AppCubit& cubit);

    // Opens the page of a route through the Navigator, as the program opens its pages, and waits until
    // it stands still on top; returns it.
    QQuickItem* openRoute(const QString& route, const QVariantMap& args = {});
    // The same for a page file (a TarvikPage) of the tests.
    QQuickItem* showPage(const QUrl& qml, const QVariantMap& args = {});
    // Gives a page file of the tests a route of its own ("/test/<file name>/").
    QString addRoute(const QUrl& qml);
    // Puts a page file of the tests on a program's route, in place of the page the window names.
    void setRoute(const QString& route, const QUrl& qml);
    QQuickItem* topPage() const;
    int pageDepth() const;
    // Waits until the page stack has no transition running.
    void waitForPages() const;

    // Warnings of the QML engine (errors in QML files, failed bindings) since the window opened; the
    // test fails at the end when there are any.
    QStringList qmlWarnings() const;

private:
    bool still() const;

    QQmlEngine m_engine;
    QStringList m_qmlWarnings;
    std::unique_ptr<QObject> m_root;
    QQuickWindow* m_window = nullptr;
};

// A coroutine started now whose end the test waits for while it drives the screen.
template <typename T> class Awaited {
public:
    explicit Awaited(QCoro::Task<T> task)
        : m_driver(drive(std::move(task), this)) {}
    Awaited(const Awaited&) = delete;
    Awaited& operator=(const Awaited&) = delete;

    bool done() const { return m_done; }
    // Waits for the end and hands over the result; throws when it does not end in time.
    T result(int timeoutMs = kPatienceMs) {
        if (!QTest::qWaitFor([this] { return m_done; }, timeoutMs))
            throw std::runtime_error("the awaited work did not end");
        return std::move(*m_value);
    }

private:
    static QCoro::Task<void> drive(QCoro::Task<T> task, Awaited* self) {
        self->m_value.emplace(co_await std::move(task));
        self->m_done = true;
    }

    std::optional<T> m_value;
    bool m_done = false;
    QCoro::Task<void> m_driver;
};

// A file of tests/ui/screen/qml.
QUrl testQml(const QString& file);

} // namespace test
