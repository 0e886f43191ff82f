/*
 * Serves the Material 3 colour scheme and type scale to QML through one singleton whose only state
 * is the dark flag. Every colour property reads the light or dark generated ColorScheme through
 * scheme() and notifies on darkChanged. A single setDark therefore switches all colour bindings,
 * including the app bar and tab bar colours derived from scheme roles. Font properties are
 * CONSTANT: each read builds a new QFont from the fixed type scale via typeRole and fontFor.
 * MyColorsQml listens to the same darkChanged signal for the program's own palette.
 */
#pragma once

#include "ui/theme/color_scheme.h"
#include "ui/theme/text_style.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace ui {

// The Material 3 colour roles of the current theme and the type roles, for QML. The window maps
// them onto the Material style's attached properties; our own controls read them directly.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    Q_PROPERTY(QColor primary READ primary NOTIFY darkChanged)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY darkChanged)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer NOTIFY darkChanged)
    Q_PROPERTY(QColor onPrimaryContainer READ onPrimaryContainer NOTIFY darkChanged)
    Q_PROPERTY(QColor inversePrimary READ inversePrimary NOTIFY darkChanged)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY darkChanged)
    Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY darkChanged)
    Q_PROPERTY(QColor secondaryContainer READ secondaryContainer NOTIFY darkChanged)
    Q_PROPERTY(QColor onSecondaryContainer READ onSecondaryContainer NOTIFY darkChanged)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY darkChanged)
    Q_PROPERTY(QColor onTertiary READ onTertiary NOTIFY darkChanged)
    Q_PROPERTY(QColor tertiaryContainer READ tertiaryContainer NOTIFY darkChanged)
    Q_PROPERTY(QColor onTertiaryContainer READ onTertiaryContainer NOTIFY darkChanged)
    Q_PROPERTY(QColor error READ error NOTIFY darkChanged)
    Q_PROPERTY(QColor onError READ onError NOTIFY darkChanged)
    Q_PROPERTY(QColor errorContainer READ errorContainer NOTIFY darkChanged)
    Q_PROPERTY(QColor onErrorContainer READ onErrorContainer NOTIFY darkChanged)
    Q_PROPERTY(QColor background READ background NOTIFY darkChanged)
    Q_PROPERTY(QColor onBackground READ onBackground NOTIFY darkChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY darkChanged)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY darkChanged)
    Q_PROPERTY(QColor surfaceVariant READ surfaceVariant NOTIFY darkChanged)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant NOTIFY darkChanged)
    Q_PROPERTY(QColor surfaceDim READ surfaceDim NOTIFY darkChanged)
    Q_PROPERTY(QColor surfaceBright READ surfaceBright NOTIFY darkChanged)
    Q_PROPERTY(QColor surfaceContainerLowest READ surfaceContainerLowest NOTIFY darkChanged)
    Q_PROPERTY(QColor surfaceContainerLow READ surfaceContainerLow NOTIFY darkChanged)
    Q_PROPERTY(QColor surfaceContainer READ surfaceContainer NOTIFY darkChanged)
    Q_PROPERTY(QColor surfaceContainerHigh READ surfaceContainerHigh NOTIFY darkChanged)
    Q_PROPERTY(QColor surfaceContainerHighest READ surfaceContainerHighest NOTIFY darkChanged)
    Q_PROPERTY(QColor inverseSurface READ inverseSurface NOTIFY darkChanged)
    Q_PROPERTY(QColor inverseOnSurface READ inverseOnSurface NOTIFY darkChanged)
    Q_PROPERTY(QColor outline READ outline NOTIFY darkChanged)
    Q_PROPERTY(QColor outlineVariant READ outlineVariant NOTIFY darkChanged)
    Q_PROPERTY(QColor shadow READ shadow NOTIFY darkChanged)
    Q_PROPERTY(QColor scrim READ scrim NOTIFY darkChanged)
    Q_PROPERTY(QColor surfaceTint READ surfaceTint NOTIFY darkChanged)

    Q_PROPERTY(QFont displayLarge READ displayLarge CONSTANT)
    Q_PROPERTY(QFont displayMedium READ displayMedium CONSTANT)
    Q_PROPERTY(QFont displaySmall READ displaySmall CONSTANT)
    Q_PROPERTY(QFont headlineLarge READ headlineLarge CONSTANT)
    Q_PROPERTY(QFont headlineMedium READ headlineMedium CONSTANT)
    Q_PROPERTY(QFont headlineSmall READ headlineSmall CONSTANT)
    Q_PROPERTY(QFont titleLarge READ titleLarge CONSTANT)
    Q_PROPERTY(QFont titleMedium READ titleMedium CONSTANT)
    Q_PROPERTY(QFont titleSmall READ titleSmall CONSTANT)
    Q_PROPERTY(QFont labelLarge READ labelLarge CONSTANT)
    Q_PROPERTY(QFont labelMedium READ labelMedium CONSTANT)
    Q_PROPERTY(QFont labelSmall READ labelSmall CONSTANT)
    Q_PROPERTY(QFont bodyLarge READ bodyLarge CONSTANT)
    Q_PROPERTY(QFont bodyMedium READ bodyMedium CONSTANT)
    Q_PROPERTY(QFont bodySmall READ bodySmall CONSTANT)
    // The parts of the window the two themes colour differently: the app bar (primary in the light
    // theme, surface in the dark one) and the home screen's tab bar (white labels on the primary bar,
    // or primary ones on the surface bar).
    Q_PROPERTY(QColor appBarBackground READ appBarBackground NOTIFY darkChanged)
    Q_PROPERTY(QColor appBarForeground READ appBarForeground NOTIFY darkChanged)
    Q_PROPERTY(QColor tabLabel READ tabLabel NOTIFY darkChanged)
    Q_PROPERTY(QColor tabUnselectedLabel READ tabUnselectedLabel NOTIFY darkChanged)
    Q_PROPERTY(QColor tabIndicator READ tabIndicator NOTIFY darkChanged)

    // bodySmall in bold: the header cells of the tables.
    Q_PROPERTY(QFont tableHeader READ tableHeader CONSTANT)
    Q_PROPERTY(QString iconFamily READ iconFamily CONSTANT)

public:
    // Starts in the light theme; the dark flag changes only through setDark.
    explicit Theme(QObject* parent = nullptr);

    // Read by QML through the dark property and by MyColorsQml::palette to pick its palette.
    bool dark() const { return m_dark; }
    // Emits darkChanged only on an actual change; that one signal notifies every themed property
    // here and, through MyColorsQml, the program's palette.
    void setDark(bool dark);
    // Returns a reference to darkScheme or lightScheme from color_scheme_data.h. A held reference
    // is not re-pointed when the flag changes, so keep it only while the flag stays put.
    const ColorScheme& scheme() const;

    // Each colour getter converts the ARGB field of the current scheme on every read; fromRgba
    // takes the alpha from the top byte, so alpha is kept.
    QColor primary() const { return QColor::fromRgba(scheme().primary); }
    QColor onPrimary() const { return QColor::fromRgba(scheme().onPrimary); }
    QColor primaryContainer() const { return QColor::fromRgba(scheme().primaryContainer); }
    QColor onPrimaryContainer() const { return QColor::fromRgba(scheme().onPrimaryContainer); }
    QColor inversePrimary() const { return QColor::fromRgba(scheme().inversePrimary); }
    QColor secondary() const { return QColor::fromRgba(scheme().secondary); }
    QColor onSecondary() const { return QColor::fromRgba(scheme().onSecondary); }
    QColor secondaryContainer() const { return QColor::fromRgba(scheme().secondaryContainer); }
    QColor onSecondaryContainer() const { return QColor::fromRgba(scheme().onSecondaryContainer); }
    QColor tertiary() const { return QColor::fromRgba(scheme().tertiary); }
    QColor onTertiary() const { return QColor::fromRgba(scheme().onTertiary); }
    QColor tertiaryContainer() const { return QColor::fromRgba(scheme().tertiaryContainer); }
    QColor onTertiaryContainer() const { return QColor::fromRgba(scheme().onTertiaryContainer); }
    QColor error() const { return QColor::fromRgba(scheme().error); }
    QColor onError() const { return QColor::fromRgba(scheme().onError); }
    QColor errorContainer() const { return QColor::fromRgba(scheme().errorContainer); }
    QColor onErrorContainer() const { return QColor::fromRgba(scheme().onErrorContainer); }
    QColor background() const { return QColor::fromRgba(scheme().background); }
    QColor onBackground() const { return QColor::fromRgba(scheme().onBackground); }
    QColor surface() const { return QColor::fromRgba(scheme().surface); }
    QColor onSurface() const { return QColor::fromRgba(scheme().onSurface); }
    QColor surfaceVariant() const { return QColor::fromRgba(scheme().surfaceVariant); }
    QColor onSurfaceVariant() const { return QColor::fromRgba(scheme().onSurfaceVariant); }
    QColor surfaceDim() const { return QColor::fromRgba(scheme().surfaceDim); }
    QColor surfaceBright() const { return QColor::fromRgba(scheme().surfaceBright); }
    QColor surfaceContainerLowest() const { return QColor::fromRgba(scheme().surfaceContainerLowest); }
    QColor surfaceContainerLow() const { return QColor::fromRgba(scheme().surfaceContainerLow); }
    QColor surfaceContainer() const { return QColor::fromRgba(scheme().surfaceContainer); }
    QColor surfaceContainerHigh() const { return QColor::fromRgba(scheme().surfaceContainerHigh); }
    QColor surfaceContainerHighest() const { return QColor::fromRgba(scheme().surfaceContainerHighest); }
    QColor inverseSurface() const { return QColor::fromRgba(scheme().inverseSurface); }
    QColor inverseOnSurface() const { return QColor::fromRgba(scheme().inverseOnSurface); }
    QColor outline() const { return QColor::fromRgba(scheme().outline); }
    QColor outlineVariant() const { return QColor::fromRgba(scheme().outlineVariant); }
    QColor shadow() const { return QColor::fromRgba(scheme().shadow); }
    // This is the scheme's scrim role, separate from the fixed black scrims of MyColorsQml with
    // their own opacities.
    QColor scrim() const { return QColor::fromRgba(scheme().scrim); }
    QColor surfaceTint() const { return QColor::fromRgba(scheme().surfaceTint); }

    // Each font getter builds a new Roboto QFont from its type role; the scale never changes, so
    // these properties are CONSTANT and have no notify signal.
    QFont displayLarge() const { return fontFor(typeRole(TypeRole::displayLarge)); }
    QFont displayMedium() const { return fontFor(typeRole(TypeRole::displayMedium)); }
    QFont displaySmall() const { return fontFor(typeRole(TypeRole::displaySmall)); }
    QFont headlineLarge() const { return fontFor(typeRole(TypeRole::headlineLarge)); }
    QFont headlineMedium() const { return fontFor(typeRole(TypeRole::headlineMedium)); }
    QFont headlineSmall() const { return fontFor(typeRole(TypeRole::headlineSmall)); }
    QFont titleLarge() const { return fontFor(typeRole(TypeRole::titleLarge)); }
    QFont titleMedium() const { return fontFor(typeRole(TypeRole::titleMedium)); }
    QFont titleSmall() const { return fontFor(typeRole(TypeRole::titleSmall)); }
    QFont labelLarge() const { return fontFor(typeRole(TypeRole::labelLarge)); }
    QFont labelMedium() const { return fontFor(typeRole(TypeRole::labelMedium)); }
    QFont labelSmall() const { return fontFor(typeRole(TypeRole::labelSmall)); }
    QFont bodyLarge() const { return fontFor(typeRole(TypeRole::bodyLarge)); }
    QFont bodyMedium() const { return fontFor(typeRole(TypeRole::bodyMedium)); }
    QFont bodySmall() const { return fontFor(typeRole(TypeRole::bodySmall)); }
    // The light theme gives a primary bar with onPrimary text; the dark theme gives a surface bar
    // with onSurface text. Both go through scheme(), so they change with darkChanged.
    QColor appBarBackground() const { return m_dark ? surface() : primary(); }
    QColor appBarForeground() const { return m_dark ? onSurface() : onPrimary(); }
    // Plain white in the light theme rather than a scheme role, so it stays white whatever the
    // light scheme's primary is.
    QColor tabLabel() const { return m_dark ? primary() : QColor(Qt::white); }
    // Built on the same split as tabLabel, white in the light theme and onSurface in the dark one,
    // each with lowered alpha.
    QColor tabUnselectedLabel() const;
    // The indicator always matches the selected label colour, white or primary.
    QColor tabIndicator() const { return tabLabel(); }

    // bodySmall at weight 700 through kartaHeaderStyle, so table headers measured with that style
    // are drawn at the measured width.
    QFont tableHeader() const;
    // The family name the Material Icons font registers under; QML text in this family shows the
    // icon glyphs only once loadFonts has registered the font.
    QString iconFamily() const;

    // The font with another weight (100 to 900).
    Q_INVOKABLE QFont weighted(const QFont& font, int weight) const;

signals:
    // Notifies every colour property of this class and, through the connection MyColorsQml's
    // constructor makes, its paletteChanged.
    void darkChanged();

private:
    // False means the light scheme; this flag is the only state the class holds.
    bool m_dark = false;
};

} // namespace ui
