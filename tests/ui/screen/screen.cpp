#include "ui/screen/screen.h"

#include "ui/dialogs/dialog_service.h"
#include "ui/navigation/navigator.h"
#include "ui/theme/theme.h"
#include "ui/ui_engine.h"

#include <QDir>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace test {

namespace {

template <typename T> T* singleton(QQmlEngine& engine, const char* name) {
    return engine.singletonInstance<T*>(qmlTypeId("Tarvik", 1, 0, name));
}

void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& found) {
    if (item->objectName() == name)
        found.append(item);
    for (QQuickItem* child : item->childItems())
        collect(child, name, found);
}

} // namespace

Screen::Screen(int width, int height, int appTheme) {
    ui::prepareEngine(m_engine);
    QQmlComponent component(&m_engine);
    component.setData(QByteArrayLiteral("import Tarvik\nTarvikWindow { }"), QUrl());
    if (!component.isReady())
        throw std::runtime_error(component.errorString().toStdString());
    m_root.reset(component.createWithInitialProperties({{QStringLiteral("width"), width},
                                                        {QStringLiteral("height"), height},
                                                        {QStringLiteral("appTheme"), appTheme}}));
    if (!m_root)
        ADD_FAILURE() << component.errorString().toStdString();
    m_window = qobject_cast<QQuickWindow*>(m_root.get());
    if (!m_window)
        throw std::runtime_error("the window did not load");
    m_window->setTitle(QStringLiteral("Tarvik 2"));
    m_window->show();
    m_window->requestActivate();
    if (!QTest::qWaitForWindowExposed(m_window))
        ADD_FAILURE() << "the window was not exposed";
    if (!QTest::qWaitForWindowActive(m_window))
        ADD_FAILURE() << "the window did not become active";
    settle(50);
}

Screen::~Screen() = default;

ui::DialogService& Screen::dialogs() {
    return *singleton<ui::DialogService>(m_engine, "DialogService");
}

ui::Navigator& Screen::navigator() {
    return *singleton<ui::Navigator>(m_engine, "Navigator");
}

ui::Theme& Screen::theme() {
    return *singleton<ui::Theme>(m_engine, "Theme");
}

void Screen::setAppTheme(int appTheme) {
    m_root->setProperty("appTheme", appTheme);
    settle(50);
}

void Screen::resize(int width, int height) {
    m_window->resize(width, height);
    waitUntil([&] { return m_window->width() == width && m_window->height() == height; });
    settle(50);
}

QQuickItem* Screen::find(const QString& objectName) const {
    QList<QQuickItem*> found;
    collect(m_window->contentItem(), objectName, found);
    for (QQuickItem* item : found)
        if (item->isVisible())
            return item;
    return found.isEmpty() ? nullptr : found.constFirst();
}

QQuickItem* Screen::waitFor(const QString& objectName, int timeoutMs) const {
    QQuickItem* item = nullptr;
    waitUntil(
        [&] {
            item = find(objectName);
            return item && item->isVisible();
        },
        timeoutMs);
    if (!item || !item->isVisible()) {
        ADD_FAILURE() << "no visible item named " << objectName.toStdString();
        return nullptr;
    }
    return item;
}

bool Screen::waitUntil(const std::function<bool()>& condition, int timeoutMs) const {
    return QTest::qWaitFor(condition, timeoutMs);
}

void Screen::settle(int ms) const {
    QTest::qWait(ms);
}

void Screen::click(QQuickItem* item, std::optional<QPointF> at) {
    if (!item) {
        ADD_FAILURE() << "click on no item";
        return;
    }
    const QPointF local = at.value_or(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, item->mapToScene(local).toPoint());
    settle(50);
}

void Screen::key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(m_window, key, modifiers);
    settle(50);
}

void Screen::type(const QString& text) {
    for (const QChar c : text)
        QTest::keyClick(m_window, c.toLatin1());
    settle(50);
}

QString Screen::screenshot(const QString& name) {
    settle(100);
    const QString dir = QStringLiteral(TARVIK_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    const QImage image = m_window->grabWindow();
    if (image.isNull() || !image.save(path))
        ADD_FAILURE() << "cannot save " << path.toStdString();
    return path;
}

QQuickItem* Screen::showPage(const QUrl& qml, const QVariantMap& args) {
    auto* host = m_root->property("pageHost").value<QQuickItem*>();
    const QString route = QStringLiteral("/test/") + qml.fileName() + QLatin1Char('/');
    QVariantMap routes = host->property("routes").toMap();
    routes.insert(route, qml.toString());
    host->setProperty("routes", routes);
    navigator().open(route, args);
    QQuickItem* page = nullptr;
    waitUntil([&] {
        page = host->property("currentItem").value<QQuickItem*>();
        return page && page->property("args").toMap() == args &&
               page->metaObject()->indexOfSignal("finished(QVariant,bool)") >= 0;
    });
    settle();
    return page;
}

QUrl testQml(const QString& file) {
    return QUrl::fromLocalFile(QStringLiteral(TARVIK_SCREEN_QML_DIR "/") + file);
}

} // namespace test
