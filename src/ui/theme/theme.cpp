/*
 * Holds the dark flag behind the Theme singleton and the few members that need more than one
 * scheme lookup.
 */
#include "ui/theme/theme.h"

#include "ui/theme/color_scheme_data.h"
#include "ui/theme/fonts.h"

namespace ui {

Theme::Theme(QObject* parent)
    : QObject(parent) {}

void Theme::setDark(bool dark) {
    // Setting the same value again emits nothing, so bindings are not re-evaluated when nothing
    // changed.
    if (m_dark == dark)
        return;
    m_dark = dark;
    emit darkChanged();
}

const ColorScheme& Theme::scheme() const {
    return m_dark ? darkScheme : lightScheme;
}

QColor Theme::tabUnselectedLabel() const {
    QColor c = m_dark ? onSurface() : QColor(Qt::white);
    // In the light theme this is white at 70 percent on the primary bar; in the dark theme it is
    // onSurface at 60 percent.
    c.setAlphaF(m_dark ? 0.6f : 0.7f);
    return c;
}

QFont Theme::tableHeader() const {
    return fontFor(kartaHeaderStyle());
}

QString Theme::iconFamily() const {
    return ui::iconFamily();
}

QFont Theme::weighted(const QFont& font, int weight) const {
    QFont copy = font;
    copy.setWeight(QFont::Weight(weight));
    return copy;
}

} // namespace ui
