#pragma once

#include <QRgb>

namespace ui {

// The Material 3 colour roles of one theme, as ARGB. The two instances are generated
// (color_scheme_data.h, tools/material_colors); the field order is the generator's.
struct ColorScheme {
    QRgb primary;
    QRgb onPrimary;
    QRgb primaryContainer;
    QRgb onPrimaryContainer;
    QRgb inversePrimary;
    QRgb secondary;
    QRgb onSecondary;
    QRgb secondaryContainer;
    QRgb onSecondaryContainer;
    QRgb tertiary;
    QRgb onTertiary;
    QRgb tertiaryContainer;
    QRgb onTertiaryContainer;
    QRgb error;
    QRgb onError;
    QRgb errorContainer;
    QRgb onErrorContainer;
    QRgb background;
    QRgb onBackground;
    QRgb surface;
    QRgb onSurface;
    QRgb surfaceVariant;
    QRgb onSurfaceVariant;
    QRgb surfaceDim;
    QRgb surfaceBright;
    QRgb surfaceContainerLowest;
    QRgb surfaceContainerLow;
    QRgb surfaceContainer;
    QRgb surfaceContainerHigh;
    QRgb surfaceContainerHighest;
    QRgb inverseSurface;
    QRgb inverseOnSurface;
    QRgb outline;
    QRgb outlineVariant;
    QRgb shadow;
    QRgb scrim;
    QRgb surfaceTint;
};

} // namespace ui
