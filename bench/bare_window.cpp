// The yardstick of the start-up benchmark: a bare Qt Quick Controls window of the program's size in
// the same style (a tool bar, a tab bar of four tabs and a list of 50 labels), reporting its first
// frame with the program's line.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <cstdio>

namespace {

const char* const kWindow = R"(
import QtQuick
import QtQuick.Controls
ApplicationWindow {
    width: 1200
    height: 800
    visible: true
    title: "Tarvik 2"
    header: Column {
        ToolBar {
            width: parent.width
            Label { anchors.centerIn: parent; text: "Seznam Karet" }
        }
        TabBar {
            width: parent.width
            TabButton { text: "Karty" }
            TabButton { text: "Plánovač" }
            TabButton { text: "Odesílání" }
            TabButton { text: "Výkaz" }
        }
    }
    ListView {
        anchors.fill: parent
        model: 50
        delegate: Label { required property int index; text: "Karta " + index; padding: 12 }
    }
}
)";

} // namespace

int main(int argc, char** argv) {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, [](QObject* object) {
        auto* window = qobject_cast<QQuickWindow*>(object);
        if (!window)
            return;
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [] { std::fprintf(stderr, "bare: frame: first frame of the root screen\n"); },
            Qt::SingleShotConnection);
    });
    engine.loadData(kWindow);
    return app.exec();
}
