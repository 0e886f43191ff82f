#pragma once

#include <QImage>
#include <QMarginsF>
#include <QSize>
#include <QString>

#include <span>

namespace ui {

// One of the Material shadows that make an elevation: vertical offset, blur and spread in pixels,
// and its black's alpha.
struct ShadowPart {
    int offsetY;
    int blur;
    int spread;
    double alpha;
};

// The three shadows (key, penumbra, ambient) of elevation 1, 2, 4, 6 or 8; empty for any other.
std::span<const ShadowPart> shadowParts(int elevation);

// How the shadow of a surface is drawn as a nine-patch: the image of the shadow of a surface of
// `surface` pixels (the surface's own size on an axis where it is small, else the smallest size
// whose middle row or column is uniform), reaching `margins` beyond the surface, and the image's
// borders, between which one row and one column are stretched.
struct ShadowFrame {
    QSize surface;
    QMarginsF margins; // whole pixels
    int borderLeft = 0;
    int borderTop = 0;
    int borderRight = 0;
    int borderBottom = 0;
    QSize imageSize;
};

// `fullWidth`: the surface spans its parent's width, so the shadow's ends lie beyond it.
ShadowFrame shadowFrame(int elevation, double radius, bool fullWidth, double width, double height);

// The shadow's image for a frame: black, premultiplied, its alpha as the style's shadow shader
// computes it for each pixel's centre, the three shadows drawn over each other.
QImage shadowImage(int elevation, double radius, bool fullWidth, QSize surface);

// The image provider's id for a frame and back.
QString shadowImageId(int elevation, double radius, bool fullWidth, QSize surface);
struct ShadowImageKey {
    int elevation = 0;
    double radius = 0;
    bool fullWidth = false;
    QSize surface;
};
std::optional<ShadowImageKey> parseShadowImageId(const QString& id);

} // namespace ui
