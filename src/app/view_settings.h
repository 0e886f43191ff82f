#pragma once

#include "core/data_models/vyr_sort.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// The view settings the user chooses. Each value is stored by its name (the theme by its index) and
// shown on the appearance page by its label; values are listed in declaration order, numbered from 0,
// so that a value is also the position of its segment on that page. They reach QML as Q_ENUM types,
// compared there by name (`Vzhled.AppThemeEnum.light`).
namespace vzhled {
Q_NAMESPACE

enum class AppThemeEnum { light, dark };
Q_ENUM_NS(AppThemeEnum)

enum class ListStyle {
    tabulka,  // a table when it fits, else tiles
    dlazdice, // always tiles
};
Q_ENUM_NS(ListStyle)

enum class ObjedLayout {
    auto_,  // chosen by the device; named "auto"
    karty,  // category tiles
    seznam, // a category list at the left
};
Q_ENUM_NS(ObjedLayout)

enum class KartaActions {
    vpravoDole, // floating buttons at the bottom right
    vZahlavi,   // icons in the card header
};
Q_ENUM_NS(KartaActions)

// Presets of four view settings at once.
enum class VzhledPreset { staryProgram, tarvik2 };
Q_ENUM_NS(VzhledPreset)

} // namespace vzhled

using vzhled::AppThemeEnum;
using vzhled::KartaActions;
using vzhled::ListStyle;
using vzhled::ObjedLayout;
using vzhled::VzhledPreset;

namespace app {

// Every value of an enumeration in declaration order, with its stored name and its label.
template <typename E> struct EnumValue {
    E value;
    QString name;
    QString label;
};
template <typename E> const QList<EnumValue<E>>& enumValues();

template <> const QList<EnumValue<AppThemeEnum>>& enumValues<AppThemeEnum>();
template <> const QList<EnumValue<VyrSort>>& enumValues<VyrSort>();
template <> const QList<EnumValue<ListStyle>>& enumValues<ListStyle>();
template <> const QList<EnumValue<ObjedLayout>>& enumValues<ObjedLayout>();
template <> const QList<EnumValue<KartaActions>>& enumValues<KartaActions>();
template <> const QList<EnumValue<VzhledPreset>>& enumValues<VzhledPreset>();

// The type's name as the debug text shows it ("VyrSort").
template <typename E> QString enumTypeName();
template <> QString enumTypeName<AppThemeEnum>();
template <> QString enumTypeName<VyrSort>();
template <> QString enumTypeName<ListStyle>();
template <> QString enumTypeName<ObjedLayout>();
template <> QString enumTypeName<KartaActions>();
template <> QString enumTypeName<VzhledPreset>();

template <typename E> const EnumValue<E>& enumEntry(E value) {
    for (const EnumValue<E>& entry : enumValues<E>())
        if (entry.value == value)
            return entry;
    return enumValues<E>().front();
}

template <typename E> QString enumName(E value) {
    return enumEntry(value).name;
}

// The label the appearance page shows. Every theme above the light one is labelled "Tmavý".
template <typename E> QString enumLabel(E value) {
    return enumEntry(value).label;
}
QString themeLabel(int index);

// "VyrSort.jmeno".
template <typename E> QString enumText(E value) {
    return enumTypeName<E>() + QLatin1Char('.') + enumName(value);
}

// The first value whose name equals the text exactly (letter case counts), else the fallback.
template <typename E>
E enumByName(const QList<EnumValue<E>>& values, const std::optional<QString>& name, E fallback) {
    if (!name)
        return fallback;
    for (const EnumValue<E>& entry : values)
        if (entry.name == *name)
            return entry.value;
    return fallback;
}

template <typename E> int enumIndex(E value) {
    const QList<EnumValue<E>>& values = enumValues<E>();
    for (int i = 0; i < values.size(); ++i)
        if (values[i].value == value)
            return i;
    return 0;
}

template <typename E> QStringList enumLabels() {
    QStringList labels;
    for (const EnumValue<E>& entry : enumValues<E>())
        labels << entry.label;
    return labels;
}

// The themes the appearance page offers, in this order.
const QList<AppThemeEnum>& enabledThemes();

// The labels of the category order (false, true): alphabetical or as in the catalogue.
QStringList katSortLabels();

} // namespace app
