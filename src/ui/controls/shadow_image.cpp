/*
 * Renders elevation shadows as small nine-patch images. shadowParts picks the parts for an
 * elevation. shadowFrame lays out each part to find the image's margins, the reduced surface size
 * and the stretch borders. shadowImage evaluates each part's glow at every pixel centre and
 * combines the results. shadowImageId and parseShadowImageId carry the inputs through an
 * image-provider id, and parsing checks the ranges before any image is made.
 */
#include "ui/controls/shadow_image.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

namespace ui {

namespace {

// Each entry lists offsetY, blur, spread and alpha, in ShadowPart's field order.
constexpr std::array<ShadowPart, 3> kElevation1{{{1, 3, 0, 0.2}, {1, 1, 0, 0.14}, {2, 1, -1, 0.12}}};
constexpr std::array<ShadowPart, 3> kElevation2{{{1, 5, 0, 0.2}, {2, 2, 0, 0.14}, {3, 1, -2, 0.12}}};
constexpr std::array<ShadowPart, 3> kElevation4{{{2, 4, -1, 0.2}, {4, 5, 0, 0.14}, {1, 10, 0, 0.12}}};
constexpr std::array<ShadowPart, 3> kElevation6{{{3, 5, -1, 0.2}, {6, 10, 0, 0.14}, {1, 18, 0, 0.12}}};
constexpr std::array<ShadowPart, 3> kElevation8{{{5, 5, -3, 0.2}, {8, 10, 1, 0.14}, {3, 14, 2, 0.12}}};

// The strength the style's glow gives the edges (its `spread`), halved as its shader uses it.
constexpr double kGlowSpread = 0.05;

// One shadow laid out as the style's box shadow lays it out, relative to the surface's top left.
struct Glow {
    QRectF rect; // the shader's rectangle
    double ramp; // pixels from its edge to full strength
    double alpha;
};

// Grows the surface by the spread on each side, and, for fullWidth, by the corner radius at both
// ends. It then grows the result on all sides by half the blur plus the clamped corner. Example:
// part {1,3,0,0.2}, radius 4 and surface 20x10 give a clamped corner of 6.5, a grow of 8, a 36x26
// rectangle at (-8,-7), and a ramp of 0.9025*1.5 + 13 ≈ 14.35.
Glow layOut(const ShadowPart& part, double radius, bool fullWidth, QSizeF surface) {
    const double glowRadius = part.blur / 2.0;
    const double cornerRadius = part.blur + radius;
    const double width = surface.width() + 2.0 * part.spread + (fullWidth ? 2.0 * cornerRadius : 0.0);
    const double height = surface.height() + 2.0 * part.spread;
    // The corner cannot exceed half the smaller side plus the glow radius. The outer max catches a
    // negative spread that shrinks the box below zero.
    const double clamped = std::max(0.0, std::min(cornerRadius, std::min(width, height) / 2.0 + glowRadius));
    const double grow = glowRadius + clamped;
    const QPointF centre(surface.width() / 2.0, surface.height() / 2.0 + part.offsetY);
    const QSizeF size(width + 2.0 * grow, height + 2.0 * grow);
    const double inverseSpread = 1.0 - kGlowSpread;
    return {QRectF(centre - QPointF(size.width() / 2.0, size.height() / 2.0), size),
            inverseSpread * inverseSpread * glowRadius + 2.0 * clamped, part.alpha};
}

// A ramp from 0 at x=0 to 1 at x=edge. An edge of zero or less becomes a hard step at 0.
double smoothstep(double edge, double x) {
    if (edge <= 0.0)
        return x > 0.0 ? 1.0 : 0.0;
    const double t = std::clamp(x / edge, 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Takes the distance to the nearest vertical edge and to the nearest horizontal edge, and
// multiplies the two ramps. Strength below 0.025 is remapped to 0 and above 0.975 to 1, then
// squared. Example: a=0.5 gives m=0.5 and a strength of alpha*0.25.
double strengthAt(const Glow& glow, QPointF point) {
    const double dx = std::min(point.x() - glow.rect.left(), glow.rect.right() - point.x());
    const double dy = std::min(point.y() - glow.rect.top(), glow.rect.bottom() - point.y());
    if (dx <= 0.0 || dy <= 0.0)
        return 0.0;
    const double a = smoothstep(glow.ramp, dx) * smoothstep(glow.ramp, dy);
    const double low = kGlowSpread / 2.0;
    const double m = std::clamp((a - low) / (1.0 - 2.0 * low), 0.0, 1.0);
    return glow.alpha * m * m;
}

// The smallest surface side whose shadow has a uniform middle: beyond every part's corner and ramp.
int plateauSide(std::span<const ShadowPart> parts, double radius) {
    // Reach is the largest blur + radius + |offsetY| + |spread| over all parts. Example: 10 + 4 +
    // 1 + 0 = 15.
    double reach = 0;
    for (const ShadowPart& p : parts)
        reach = std::max(reach, p.blur + radius + std::abs(p.offsetY) + std::abs(p.spread));
    // Doubles the reach and adds 3, which gives an odd side with a middle pixel clear of every
    // ramp. A reach of 15 gives 33.
    return 2 * static_cast<int>(std::ceil(reach)) + 3;
}

} // namespace

// Any other elevation gives an empty span, which shadowFrame treats as no shadow.
std::span<const ShadowPart> shadowParts(int elevation) {
    switch (elevation) {
    case 1:
        return kElevation1;
    case 2:
        return kElevation2;
    case 4:
        return kElevation4;
    case 6:
        return kElevation6;
    case 8:
        return kElevation8;
    default:
        return {};
    }
}

ShadowFrame shadowFrame(int elevation, double radius, bool fullWidth, double width, double height) {
    const auto parts = shadowParts(elevation);
    ShadowFrame frame;
    if (parts.empty() || width <= 0 || height <= 0)
        return frame;
    const int plateau = plateauSide(parts, radius);
    // Each side is rounded to whole pixels, at least 1 (0.4 becomes 1), and capped at the plateau.
    // A width of 300 with a plateau of 33 draws 33.
    const auto side = [plateau](double length) {
        const int whole = std::max(1, static_cast<int>(std::lround(length)));
        return whole > plateau ? plateau : whole;
    };
    frame.surface = QSize(side(width), side(height));
    // Margins are the furthest any part's rectangle reaches past the surface on each side. They
    // start at zero and are rounded up to whole pixels.
    double left = 0, top = 0, right = 0, bottom = 0;
    for (const ShadowPart& part : parts) {
        const QRectF r = layOut(part, radius, fullWidth, frame.surface).rect;
        left = std::max(left, -r.left());
        top = std::max(top, -r.top());
        right = std::max(right, r.right() - frame.surface.width());
        bottom = std::max(bottom, r.bottom() - frame.surface.height());
    }
    frame.margins = QMarginsF(std::ceil(left), std::ceil(top), std::ceil(right), std::ceil(bottom));
    frame.imageSize =
        QSize(frame.surface.width() + static_cast<int>(frame.margins.left() + frame.margins.right()),
              frame.surface.height() + static_cast<int>(frame.margins.top() + frame.margins.bottom()));
    // Puts the single stretched column on the surface's middle pixel. Example: margin 8 on each
    // side and a width of 21 give an image 37 wide, borderLeft 18 and borderRight 18, which leaves
    // column 18 between them.
    frame.borderLeft = static_cast<int>(frame.margins.left()) + (frame.surface.width() - 1) / 2;
    frame.borderRight = frame.imageSize.width() - 1 - frame.borderLeft;
    frame.borderTop = static_cast<int>(frame.margins.top()) + (frame.surface.height() - 1) / 2;
    frame.borderBottom = frame.imageSize.height() - 1 - frame.borderTop;
    return frame;
}

QImage shadowImage(int elevation, double radius, bool fullWidth, QSize surface) {
    // An id's surface comes from an earlier frame and is at most the plateau, so it comes back
    // unchanged here.
    const ShadowFrame frame = shadowFrame(elevation, radius, fullWidth, surface.width(), surface.height());
    if (frame.imageSize.isEmpty())
        return {};
    QImage image(frame.imageSize, QImage::Format_ARGB32_Premultiplied);
    std::vector<Glow> glows;
    for (const ShadowPart& part : shadowParts(elevation))
        glows.push_back(layOut(part, radius, fullWidth, frame.surface));
    const QPointF origin(frame.margins.left(), frame.margins.top());
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QPointF centre = QPointF(x + 0.5, y + 0.5) - origin;
            // Parts combine like layered alpha: two strengths of 0.5 leave 0.25 clear, which is
            // alpha 0.75.
            double clear = 1.0;
            for (const Glow& glow : glows)
                clear *= 1.0 - strengthAt(glow, centre);
            // The colour stays zero, so the pixel is valid premultiplied black at any alpha.
            line[x] = qRgba(0, 0, 0, static_cast<int>(std::lround((1.0 - clear) * 255.0)));
        }
    }
    return image;
}

QString shadowImageId(int elevation, double radius, bool fullWidth, QSize surface) {
    // Example: elevation 2, radius 4, fullWidth and 21x33 give "2/4/1/21x33". The radius is
    // written with up to 6 significant digits.
    return QStringLiteral("%1/%2/%3/%4x%5")
        .arg(elevation)
        .arg(radius, 0, 'g', 6)
        .arg(fullWidth ? 1 : 0)
        .arg(surface.width())
        .arg(surface.height());
}

std::optional<ShadowImageKey> parseShadowImageId(const QString& id) {
    const QStringList parts = id.split(u'/');
    if (parts.size() != 4)
        return std::nullopt;
    const QStringList size = parts[3].split(u'x');
    // All five flags must hold. Surface sides must be within 1..4096, the radius within 0..4096,
    // and the elevation must have parts. Any third field other than "1" reads as not fullWidth.
    bool ok[5] = {};
    ShadowImageKey key;
    key.elevation = parts[0].toInt(&ok[0]);
    key.radius = parts[1].toDouble(&ok[1]);
    key.fullWidth = parts[2] == u"1";
    if (size.size() != 2)
        return std::nullopt;
    key.surface = QSize(size[0].toInt(&ok[2]), size[1].toInt(&ok[3]));
    ok[4] = !shadowParts(key.elevation).empty() && key.surface.width() > 0 && key.surface.height() > 0 &&
            key.surface.width() <= 4096 && key.surface.height() <= 4096 && key.radius >= 0 &&
            key.radius <= 4096;
    if (!std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }))
        return std::nullopt;
    return key;
}

} // namespace ui
