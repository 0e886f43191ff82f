#include "ui/startup/ui_engine.h"

#include "ui/controls/field_accessibility.h"
#include "ui/controls/shadow_images.h"
#include "ui/theme/fonts.h"
#include "ui/theme/text_style.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>

namespace ui {

namespace {

// The scene graph's atlas of small images holds only the shadows' nine-patch images, a few dozen
// of at most a couple of hundred pixels a side. Its default texture of 2048 × 1024 took the software
// renderer about 20 ms of the first frame to allocate and clear.
void sizeImageAtlas() {
    if (qEnvironmentVariableIsSet("QSG_ATLAS_WIDTH") || qEnvironmentVariableIsSet("QSG_ATLAS_HEIGHT"))
        return;
    qputenv("QSG_ATLAS_WIDTH", "512");
    qputenv("QSG_ATLAS_HEIGHT", "512");
}

} // namespace

void prepareQml() {
    sizeImageAtlas();
    loadFonts();
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QGuiApplication::setFont(fontFor(defaultTextStyle()));
    installFieldAccessibility();
}

void prepareEngine(QQmlEngine& engine) {
    engine.addImportPath(QStringLiteral("qrc:/"));
    addShadowImageProvider(engine);
}

QUrl mainQmlUrl() {
    return QUrl(QStringLiteral("qrc:/Tarvik/Startup/Main.qml"));
}

void compileAhead(QQmlEngine& engine) {
    // The components hold what they compile until the engine goes. The window's types come first:
    // compiled after the root screen's, they would hold up the window.
    new QQmlComponent(&engine, mainQmlUrl(), &engine);
    // TarvikWindow's rootSource and its message bar's source.
    for (const QString& url : {QStringLiteral("qrc:/Tarvik/Root/RootScreen.qml"),
                               QStringLiteral("qrc:/Tarvik/Root/MessageBar.qml")})
        new QQmlComponent(&engine, QUrl(url), QQmlComponent::Asynchronous, &engine);
}

} // namespace ui
