#include "ui/startup/ui_engine.h"

#include "ui/controls/field_accessibility.h"
#include "ui/controls/shadow_images.h"
#include "ui/theme/fonts.h"
#include "ui/theme/text_style.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>

namespace ui {

void prepareQml() {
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
