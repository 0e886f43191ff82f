#pragma once

#include "app/view_settings.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <algorithm>

namespace ui {

// The appearance page shows its two groups side by side from this body width on.
inline bool vzhledTwoColumns(double bodyWidth) {
    return bodyWidth >= 900;
}
// The width the groups take together, centred in the body.
inline double vzhledContentWidth(double bodyWidth) {
    return std::min(bodyWidth, vzhledTwoColumns(bodyWidth) ? 1300.0 : 650.0);
}

// The labels and layout rule of the appearance page "Nastavení vzhledu", for its QML. The values
// themselves are read from and changed through AppCubit.
class NastaveniVzhledu : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Labels in the order of the values, which is the order of the segments.
    Q_PROPERTY(QStringList themeLabels READ themeLabels CONSTANT)
    Q_PROPERTY(QStringList presetLabels READ presetLabels CONSTANT)
    Q_PROPERTY(QStringList objedLayoutLabels READ objedLayoutLabels CONSTANT)
    Q_PROPERTY(QStringList kartaActionsLabels READ kartaActionsLabels CONSTANT)
    Q_PROPERTY(QStringList listStyleLabels READ listStyleLabels CONSTANT)
    Q_PROPERTY(QStringList katSortLabels READ katSortLabels CONSTANT)
    Q_PROPERTY(QStringList vyrSortLabels READ vyrSortLabels CONSTANT)

public:
    using QObject::QObject;

    QStringList themeLabels() const;
    QStringList presetLabels() const;
    QStringList objedLayoutLabels() const;
    QStringList kartaActionsLabels() const;
    QStringList listStyleLabels() const;
    QStringList katSortLabels() const;
    QStringList vyrSortLabels() const;

    // The segment of a theme and the theme of a segment, -1 for none (the offered themes in order).
    Q_INVOKABLE int themeSegment(vzhled::AppThemeEnum theme) const;
    Q_INVOKABLE int themeAt(int segment) const;

    Q_INVOKABLE bool twoColumns(double bodyWidth) const { return vzhledTwoColumns(bodyWidth); }
    Q_INVOKABLE double contentWidth(double bodyWidth) const { return vzhledContentWidth(bodyWidth); }
};

} // namespace ui
