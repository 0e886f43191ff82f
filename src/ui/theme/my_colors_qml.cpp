/*
 * Connects the QML palette singleton to Theme and forwards each palette query to the plain
 * functions of my_colors, choosing the dark or light instance from the theme's current flag.
 */
#include "ui/theme/my_colors_qml.h"

#include "ui/theme/theme.h"

#include <QQmlEngine>

namespace ui {

MyColorsQml::MyColorsQml(Theme* theme, QObject* parent)
    : QObject(parent)
    , m_theme(theme) {
    // Without a theme no signal is connected, and palette() keeps returning the light instance.
    if (theme)
        connect(theme, &Theme::darkChanged, this, &MyColorsQml::paletteChanged);
}

MyColorsQml* MyColorsQml::create(QQmlEngine* qml, QJSEngine*) {
    auto* theme = qml->singletonInstance<Theme*>(qmlTypeId("Tarvik.Theme", 1, 0, "Theme"));
    return new MyColorsQml(theme);
}

const MyColors& MyColorsQml::palette() const {
    // m_theme is a QPointer, so a destroyed Theme reads as null here and the light palette is
    // used.
    return m_theme && m_theme->dark() ? myDark() : myLight();
}

QVariantList MyColorsQml::categoryColors() const {
    QVariantList colors;
    for (const QRgb c : palette().categoryColors)
        colors.append(QColor::fromRgba(c));
    return colors;
}

QColor MyColorsQml::kategorieColor(const QString& name) const {
    return QColor::fromRgba(ui::kategorieColor(name, palette()));
}

QColor MyColorsQml::onKategorieColor(const QColor& color) const {
    return QColor::fromRgba(ui::onKategorieColor(color.rgba()));
}

QColor MyColorsQml::rowColor(int index) const {
    return QColor::fromRgba(stripedRowColor(index, palette()));
}

} // namespace ui
