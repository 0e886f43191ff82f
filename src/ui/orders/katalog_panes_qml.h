#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace ui {

// The catalogue panes' layout rules for QML (ui/orders/katalog_panes.h).
class KatalogPanesQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(KatalogPanes)
    QML_SINGLETON

public:
    using QObject::QObject;

    // One movement of a horizontal drag on a category page closes the page.
    Q_INVOKABLE bool closesByBackSwipe(double movementX) const;
    // The columns of the category tiles at this width.
    Q_INVOKABLE int gridColumns(double width) const;
};

} // namespace ui
