#pragma once

#include "ui/table/karta_col.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace ui {

// Columns as QML sees them: a list of maps {header, width (absent for a flexible column), numeric, minWidth}.
QVariantList kartaColsToVariant(const QList<KartaCol>& cols);
QList<KartaCol> kartaColsFromVariant(const QVariantList& cols);

// The table kit's maths for its QML controls.
class KartaTableLogic : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(KartaTable)
    QML_SINGLETON

public:
    using QObject::QObject;

    // Width of every column of a row `rowWidth` wide.
    Q_INVOKABLE QVariantList widths(const QVariantList& cols, double rowWidth) const;
    Q_INVOKABLE double minWidth(const QVariantList& cols) const;
    Q_INVOKABLE bool showTable(bool preferTables, double availableWidth, double threshold,
                               const QVariantList& fittedCols) const;
};

} // namespace ui
