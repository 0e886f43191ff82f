#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

namespace ui {

// The image provider of the elevation shadows' nine-patch images; every engine that loads the
// screens needs it.
void addShadowImageProvider(QQmlEngine& engine);

// Where QML finds a shadow's nine-patch image: made once per elevation, corner radius and small
// size by that provider.
class ShadowImages : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Shadows)
    QML_SINGLETON

public:
    using QObject::QObject;

    // {source, left, top, right, bottom (the margins beyond the surface), borderLeft, borderTop,
    // borderRight, borderBottom}; an empty source and zeros without a shadow.
    Q_INVOKABLE QVariantMap frame(int elevation, double radius, bool fullWidth, double width,
                                  double height) const;
};

} // namespace ui
