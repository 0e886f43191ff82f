/*
 * Connects the shadow code to QML. An image provider registered under kProvider renders an image
 * from each id it is asked for. The Shadows singleton's frame turns a surface's elevation, radius
 * and size into that image's URL, its margins and its nine-patch borders. The URL carries the
 * frame's reduced surface rather than the requested size, so surfaces larger than the plateau
 * share one id.
 */
#include "ui/controls/shadow_images.h"

#include "ui/controls/shadow_image.h"

#include <QQmlEngine>
#include <QQuickImageProvider>

namespace ui {

namespace {

const QString kProvider = QStringLiteral("tarvik-shadow");

class ShadowImageProvider : public QQuickImageProvider {
public:
    ShadowImageProvider()
        : QQuickImageProvider(QQuickImageProvider::Image) {}

    QImage requestImage(const QString& id, QSize* size, const QSize&) override {
        const auto key = parseShadowImageId(id);
        // An id that fails to parse gives a null image and leaves size untouched.
        if (!key)
            return {};
        // The requested size is ignored, and the image is always made at the frame's own size.
        QImage image = shadowImage(key->elevation, key->radius, key->fullWidth, key->surface);
        if (size)
            *size = image.size();
        return image;
    }
};

} // namespace

void addShadowImageProvider(QQmlEngine& engine) {
    // Checking first means a second call on the same engine keeps the provider that is already
    // registered.
    if (!engine.imageProvider(kProvider))
        engine.addImageProvider(kProvider, new ShadowImageProvider);
}

QVariantMap ShadowImages::frame(int elevation, double radius, bool fullWidth, double width,
                                double height) const {
    const ShadowFrame f = shadowFrame(elevation, radius, fullWidth, width, height);
    // Without a shadow (an unknown elevation or a side of zero or less), the source is empty and
    // the margins and borders keep ShadowFrame's zero defaults.
    const QString source = f.imageSize.isEmpty()
                               ? QString()
                               : QStringLiteral("image://%1/%2")
                                     .arg(kProvider, shadowImageId(elevation, radius, fullWidth, f.surface));
    return {
        {QStringLiteral("source"), source},
        {QStringLiteral("left"), f.margins.left()},
        {QStringLiteral("top"), f.margins.top()},
        {QStringLiteral("right"), f.margins.right()},
        {QStringLiteral("bottom"), f.margins.bottom()},
        {QStringLiteral("borderLeft"), f.borderLeft},
        {QStringLiteral("borderTop"), f.borderTop},
        {QStringLiteral("borderRight"), f.borderRight},
        {QStringLiteral("borderBottom"), f.borderBottom},
    };
}

} // namespace ui
