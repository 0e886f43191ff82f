#include "ui/startup/ui_engine.h"

#include "ui/controls/field_accessibility.h"
#include "ui/controls/shadow_images.h"
#include "ui/theme/fonts.h"
#include "ui/theme/text_style.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>

namespace ui {

namespace {

// The scene graph's atlas of small images holds only the shadows' nine-patch images, a few dozen
// of at most some hundred pixels a side. Its default texture of 2048 × 1024 took the software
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

} // namespace ui
