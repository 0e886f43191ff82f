/*
 * Builds a TarvikWindow from a short inline QML snippet in its own QML engine, shows it and lets
 * tests drive it with synthetic mouse and key events. Every action (click, key, type, resize,
 * theme change) ends in settle(), which alternates between polling still() and forcing a new frame
 * until the screen is quiet after a drawn frame. The constructor installs a process-wide message
 * handler that copies QML warnings into the screen's list, and the destructor removes it and fails
 * the test if any were collected. Pages are reached through the window's pageHost property: its
 * routes map, currentItem, depth and busy flag.
 */
#include "ui/screen/screen.h"

#include "app/app_cubit.h"
#include "ui/dialogs/dialog_service.h"
#include "ui/navigation/navigator.h"
#include "ui/startup/ui_engine.h"
#include "ui/state/app_cubit_qml.h"
#include "ui/theme/theme.h"

#include <QAccessible>
#include <QDeadlineTimer>
#include <QDir>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace test {

namespace {

// Resolves the singleton's type id in version 1.0 of the module, then asks this engine for its
// instance, so each Screen sees the singletons of its own engine.
template <typename T> T* singleton(QQmlEngine& engine, const char* module, const char* name) {
    return engine.singletonInstance<T*>(qmlTypeId(module, 1, 0, name));
}

// Points at the live Screen's list from its constructor until its destructor clears it; while it
// is null, messages are only passed on.
QStringList* warnings = nullptr;
// The handler that was active before the Screen installed its own. Messages are forwarded to it,
// and the destructor reinstalls it.
QtMessageHandler previousHandler = nullptr;

// Besides the messages that name a QML file, the engine's own ones ("QQmlComponent: Component is
// not ready") name no file and no category but still mean that a part of the screen is missing.
void recordQmlWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // A message counts as QML when it names a qrc or local file URL, starts with "qml: " or with
    // an engine class prefix, or carries the qml category.
    const bool fromQml = message.contains(QStringLiteral("qrc:/")) ||
                         message.contains(QStringLiteral("file:///")) ||
                         message.startsWith(QStringLiteral("qml: ")) ||
                         message.startsWith(QStringLiteral("QQml")) || QByteArray(context.category) == "qml";
    // Debug messages are not recorded, and nothing is recorded unless a Screen has set the
    // pointer.
    if (warnings && type >= QtWarningMsg && fromQml)
        warnings->append(message);
    // Forwarding keeps every message in the test output, whether or not it was recorded.
    if (previousHandler)
        previousHandler(type, context, message);
}

// An item matches by its own name; the item of a popup also by the popup's name.
void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& found) {
    // The content of a popup lives in a QQuickPopupItem whose QObject parent is the popup, so
    // looking up the popup's objectName yields that item.
    const bool popupNamed =
        item->inherits("QQuickPopupItem") && item->parent() && item->parent()->objectName() == name;
    if (item->objectName() == name || popupNamed)
        found.append(item);
    // Depth-first with parents before children, so found is in tree order and also holds invisible
    // items.
    for (QQuickItem* child : item->childItems())
        collect(child, name, found);
}

} // namespace

// The handler is installed before anything is compiled, so warnings raised while the window's QML
// loads are recorded too.
Screen::Screen(ScreenOptions options) {
    warnings = &m_qmlWarnings;
    previousHandler = qInstallMessageHandler(recordQmlWarnings);
    ui::prepareEngine(m_engine);
    QQmlComponent component(&m_engine);
    // Width and height are initial properties, so the window is created at its size rather than
    // resized afterwards.
    QVariantMap properties{{QStringLiteral("width"), options.width},
                           {QStringLiteral("height"), options.height}};
    // With a cubit, the AppCubit singleton is installed before compiling so the snippet can bind
    // appTheme to it, or load the root screen in root mode. Without one, the theme is a plain
    // initial property.
    if (options.cubit) {
        ui::installAppCubit(m_engine, *options.cubit);
        component.setData(options.root
                              ? QByteArrayLiteral("import Tarvik.Startup\nTarvikWindow { rootMode: true }")
                              : QByteArrayLiteral("import Tarvik.State\nimport Tarvik.Startup\nTarvikWindow "
                                                  "{ appTheme: AppCubit.appTheme }"),
                          QUrl());
    } else {
        component.setData(QByteArrayLiteral("import Tarvik.Startup\nTarvikWindow { }"), QUrl());
        properties.insert(QStringLiteral("appTheme"), options.appTheme);
    }
    // A component that is not ready aborts the construction with the engine's error text.
    if (!component.isReady())
        throw std::runtime_error(component.errorString().toStdString());
    // m_root owns the window object; the destructor releases it before restoring the handler.
    m_root.reset(component.createWithInitialProperties(properties));
    if (!m_root)
        ADD_FAILURE() << component.errorString().toStdString();
    m_window = qobject_cast<QQuickWindow*>(m_root.get());
    if (!m_window)
        throw std::runtime_error("the window did not load");
    m_window->setTitle(QStringLiteral("Tarvik 2"));
    m_window->show();
    // Key clicks go to the active window, so activation is awaited. These waits report a failure
    // but let the test continue.
    m_window->requestActivate();
    if (!QTest::qWaitForWindowExposed(m_window))
        ADD_FAILURE() << "the window was not exposed";
    if (!QTest::qWaitForWindowActive(m_window))
        ADD_FAILURE() << "the window did not become active";
    // Startup animations are waited out before the test makes its first move.
    settle();
}

Screen::~Screen() {
    // The window is destroyed while the handler still records, so warnings raised during QML
    // teardown count as well.
    m_root.reset();
    qInstallMessageHandler(previousHandler);
    warnings = nullptr;
    // All collected warnings are printed, one per line, in the failure message.
    EXPECT_TRUE(m_qmlWarnings.isEmpty()) << m_qmlWarnings.join(QLatin1Char('\n')).toStdString();
}

QStringList Screen::qmlWarnings() const {
    return m_qmlWarnings;
}

ui::DialogService& Screen::dialogs() {
    return *singleton<ui::DialogService>(m_engine, "Tarvik.Dialogs", "DialogService");
}

ui::Navigator& Screen::navigator() {
    return *singleton<ui::Navigator>(m_engine, "Tarvik.Navigation", "Navigator");
}

ui::Theme& Screen::theme() {
    return *singleton<ui::Theme>(m_engine, "Tarvik.Theme", "Theme");
}

void Screen::setAppTheme(int appTheme) {
    m_root->setProperty("appTheme", appTheme);
    settle();
}

void Screen::resize(int width, int height) {
    m_window->resize(width, height);
    // The size is applied asynchronously, so the wait polls the window's actual size. An unchanged
    // size ends the wait at once.
    waitUntil([&] { return m_window->width() == width && m_window->height() == height; });
    // Layouts follow in the polish before the next frame, which settling waits for.
    settle();
}

QQuickItem* Screen::find(const QString& objectName) const {
    QList<QQuickItem*> found;
    // Starting at the content item covers both the page tree and the popup items, which the header
    // describes as part of the window.
    collect(m_window->contentItem(), objectName, found);
    // Among items with the same name, the first visible one in tree order wins. Otherwise the
    // first hidden one is returned, so a test can still check that it is hidden.
    for (QQuickItem* item : found)
        if (item->isVisible())
            return item;
    return found.isEmpty() ? nullptr : found.constFirst();
}

QQuickItem* Screen::waitFor(const QString& objectName, int timeoutMs) const {
    QQuickItem* item = nullptr;
    // find() runs again on every poll because the item may be created or replaced while waiting.
    waitUntil(
        [&] {
            item = find(objectName);
            return item && item->isVisible();
        },
        timeoutMs);
    // The result of waitUntil is not used, so the condition is checked once more after the wait.
    if (!item || !item->isVisible()) {
        ADD_FAILURE() << "no visible item named " << objectName.toStdString();
        return nullptr;
    }
    return item;
}

bool Screen::waitUntil(const std::function<bool()>& condition, int timeoutMs) const {
    // qWaitFor processes events between polls, so timers, animations and replies keep running
    // while a test waits.
    return QTest::qWaitFor(condition, timeoutMs);
}

bool Screen::still() const {
    // A pageHost whose busy property is true has a page transition running.
    if (auto* host = m_root->property("pageHost").value<QQuickItem*>();
        host && host->property("busy").toBool())
        return false;
    // A popup is in its enter or exit transition while it is visible and not yet (or no longer) opened.
    bool moving = false;
    // Every popup item in the tree is checked, hidden ones included; any popup whose visible
    // differs from opened makes the screen count as moving.
    const std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
        if (item->inherits("QQuickPopupItem") && item->parent()) {
            const QObject* popup = item->parent();
            moving = moving || popup->property("visible").toBool() != popup->property("opened").toBool();
        }
        for (QQuickItem* child : item->childItems())
            visit(child);
    };
    visit(m_window->contentItem());
    return !moving;
}

void Screen::settle() const {
    // One deadline bounds the whole loop, so each wait inside it gets only the time that is left.
    QDeadlineTimer deadline(kPatienceMs);
    while (!deadline.hasExpired()) {
        // The screen must be still, then draw a frame, then still be still. A frame can start a
        // new transition, such as an opening popup, and then the loop goes round again.
        if (!waitUntil([this] { return still(); }, int(deadline.remainingTime())))
            break;
        // The spy is created before update() so that a frame swapped immediately is not missed.
        QSignalSpy drawn(m_window, &QQuickWindow::frameSwapped);
        m_window->update();
        if (!drawn.wait(int(deadline.remainingTime())))
            break;
        if (still())
            return;
    }
    // Reached when a wait timed out or the deadline expired before the screen stood still.
    ADD_FAILURE() << "the screen did not stand still";
}

void Screen::pause(int ms) const {
    // qWait keeps processing events for the whole time, so timers and input handlers run during
    // the pause.
    QTest::qWait(ms);
}

void Screen::click(QQuickItem* item, std::optional<QPointF> at) {
    if (!item) {
        ADD_FAILURE() << "click on no item";
        return;
    }
    // The default point is the centre in item coordinates, for example (60, 20) for a 120×40
    // button. It is mapped into the scene and rounded to whole pixels for the event.
    const QPointF local = at.value_or(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, item->mapToScene(local).toPoint());
    settle();
}

void Screen::key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(m_window, key, modifiers);
    settle();
}

void Screen::type(const QString& text) {
    for (const QChar c : text) {
        // Characters below 0x80 go through keyClick(char), which gives them a real key code that
        // shortcuts and Keys handlers can see.
        if (c.unicode() < 0x80)
            QTest::keyClick(m_window, c.toLatin1());
        else // letters with diacritics, as a Czech keyboard gives them: a key event with its text
            QTest::sendKeyEvent(QTest::Click, m_window, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Settling waits once after the whole text, not after each character.
    settle();
}

QStringList Screen::unnamedControls() const {
    QStringList unnamed;
    // A hidden item is skipped together with its whole subtree, so controls on hidden pages and in
    // closed popups are not reported.
    const std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
        if (!item->isVisible())
            return;
        const QMetaObject* meta = item->metaObject();
        // Controls are recognised by Qt Quick class names. Any other item counts only when its
        // accessible role is Button.
        const bool control = item->inherits("QQuickAbstractButton") || item->inherits("QQuickSlider") ||
                             item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
        const bool tapArea = accessible && accessible->role() == QAccessible::Button;
        // An item with no accessible interface is reported just like one whose name is empty or
        // blank.
        if ((control || tapArea) && (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty()))
            unnamed.append(QString::fromLatin1(meta->className()) + QLatin1Char(' ') + item->objectName());
        for (QQuickItem* child : item->childItems())
            visit(child);
    };
    visit(m_window->contentItem());
    return unnamed;
}

// Longer than the longest colour transition of the screens (200 ms).
constexpr int kTransitionsMs = 1000;

QString Screen::screenshot(const QString& name) {
    settle();
    const QString dir = QStringLiteral(TARVIK_SCREENSHOT_DIR);
    // mkpath also succeeds when the directory already exists.
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    // Colour transitions (a theme switched, a row selected) are not seen by settle(): grab until two
    // frames in a row are the same, or take the last one of something that keeps moving (a spinner).
    QImage image = m_window->grabWindow();
    // kTransitionsMs bounds the loop: a 200 ms fade is over well within it, while a spinner keeps
    // the grabs different until the deadline and the last grab is the one saved.
    for (QDeadlineTimer deadline(kTransitionsMs); !deadline.hasExpired();) {
        QSignalSpy drawn(m_window, &QQuickWindow::frameSwapped);
        m_window->update();
        // A frame wait that times out is not a failure here; the new grab is compared anyway.
        drawn.wait(int(deadline.remainingTime()));
        QImage next = m_window->grabWindow();
        if (next == image)
            break;
        image = std::move(next);
    }
    // A null grab or a failed save fails the test, but the path is still returned.
    if (image.isNull() || !image.save(path))
        ADD_FAILURE() << "cannot save " << path.toStdString();
    return path;
}

void Screen::screenshotBothThemes(const QString& name, AppCubit& cubit) {
    // The first shot is named light without any switch, so the holder must be light when this is
    // called.
    screenshot(name + QStringLiteral("_light"));
    cubit.setAppTheme(vzhled::AppThemeEnum::dark);
    screenshot(name + QStringLiteral("_dark"));
    cubit.setAppTheme(vzhled::AppThemeEnum::light);
    // Lets the switch back to light take effect before the test continues.
    settle();
}

QQuickItem* Screen::openRoute(const QString& route, const QVariantMap& args) {
    auto* host = m_root->property("pageHost").value<QQuickItem*>();
    // Reads the top of the stack on every call, because the stack changes while the code waits.
    const auto top = [host] { return host->property("currentItem").value<QQuickItem*>(); };
    QQuickItem* before = top();
    navigator().open(route, args);
    // When the same item stays on top, this wait uses up the full patience and nullptr is
    // returned.
    waitUntil([&] { return top() != before; });
    waitForPages();
    return top() != before ? top() : nullptr;
}

QString Screen::addRoute(const QUrl& qml) {
    auto* host = m_root->property("pageHost").value<QQuickItem*>();
    // The route comes from the file name alone: testQml("Probe.qml") gives "/test/Probe.qml/". A
    // file of the same name elsewhere gets the same key, and the later insert replaces the earlier
    // one.
    const QString route = QStringLiteral("/test/") + qml.fileName() + QLatin1Char('/');
    // The routes map is read, changed and written back as a whole, because the property hands out
    // a QVariantMap by value.
    QVariantMap routes = host->property("routes").toMap();
    routes.insert(route, qml.toString());
    host->setProperty("routes", routes);
    return route;
}

void Screen::setRoute(const QString& route, const QUrl& qml) {
    // Replaces the file the route pointed at, so the next time that route opens it loads the
    // test's page.
    auto* host = m_root->property("pageHost").value<QQuickItem*>();
    QVariantMap routes = host->property("routes").toMap();
    routes.insert(route, qml.toString());
    host->setProperty("routes", routes);
}

QQuickItem* Screen::showPage(const QUrl& qml, const QVariantMap& args) {
    return openRoute(addRoute(qml), args);
}

QQuickItem* Screen::topPage() const {
    return m_root->property("pageHost").value<QQuickItem*>()->property("currentItem").value<QQuickItem*>();
}

int Screen::pageDepth() const {
    return m_root->property("pageHost").value<QQuickItem*>()->property("depth").toInt();
}

void Screen::waitForPages() const {
    auto* host = m_root->property("pageHost").value<QQuickItem*>();
    // This wait for busy gets its own full patience before the deadline inside settle() starts.
    waitUntil([host] { return !host->property("busy").toBool(); });
    settle();
}

QUrl testQml(const QString& file) {
    // The build-time directory string is joined with "/" at compile time. fromLocalFile makes it a
    // file URL, the form used for the routes.
    return QUrl::fromLocalFile(QStringLiteral(TARVIK_SCREEN_QML_DIR "/") + file);
}

} // namespace test
