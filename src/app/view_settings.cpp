/*
 * Gives each view setting its table of values, stored names and Czech labels, which the header's
 * generic helpers search to store, restore, label and number a value.
 */
#include "app/view_settings.h"

namespace app {

template <> const QList<EnumValue<AppThemeEnum>>& enumValues<AppThemeEnum>() {
    // The position in each list is the value's segment index on the appearance page, and the name
    // is what is stored. A renamed name no longer matches stored text, so enumByName then returns
    // the fallback.
    static const QList<EnumValue<AppThemeEnum>> values = {
        {AppThemeEnum::light, QStringLiteral("light"), QStringLiteral("Světlý")},
        {AppThemeEnum::dark, QStringLiteral("dark"), QStringLiteral("Tmavý")},
    };
    return values;
}

template <> const QList<EnumValue<VyrSort>>& enumValues<VyrSort>() {
    static const QList<EnumValue<VyrSort>> values = {
        {VyrSort::jmeno, QStringLiteral("jmeno"), QStringLiteral("Název")},
        {VyrSort::cislo, QStringLiteral("cislo"), QStringLiteral("Číslo výrobku")},
        {VyrSort::poradiTO, QStringLiteral("poradiTO"), QStringLiteral("Pořadí v TO")},
    };
    return values;
}

template <> const QList<EnumValue<ListStyle>>& enumValues<ListStyle>() {
    static const QList<EnumValue<ListStyle>> values = {
        {ListStyle::tabulka, QStringLiteral("tabulka"), QStringLiteral("Tabulka, když se vejde")},
        {ListStyle::dlazdice, QStringLiteral("dlazdice"), QStringLiteral("Vždy dlaždice")},
    };
    return values;
}

template <> const QList<EnumValue<ObjedLayout>>& enumValues<ObjedLayout>() {
    // auto_ carries an underscore because auto is a C++ keyword; its stored name stays "auto".
    static const QList<EnumValue<ObjedLayout>> values = {
        {ObjedLayout::auto_, QStringLiteral("auto"), QStringLiteral("Automaticky")},
        {ObjedLayout::karty, QStringLiteral("karty"), QStringLiteral("Dlaždice")},
        {ObjedLayout::seznam, QStringLiteral("seznam"), QStringLiteral("Seznam vlevo")},
    };
    return values;
}

template <> const QList<EnumValue<KartaActions>>& enumValues<KartaActions>() {
    static const QList<EnumValue<KartaActions>> values = {
        {KartaActions::vpravoDole, QStringLiteral("vpravoDole"), QStringLiteral("Vpravo dole")},
        {KartaActions::vZahlavi, QStringLiteral("vZahlavi"), QStringLiteral("V záhlaví karty")},
    };
    return values;
}

template <> const QList<EnumValue<VzhledPreset>>& enumValues<VzhledPreset>() {
    static const QList<EnumValue<VzhledPreset>> values = {
        {VzhledPreset::staryProgram, QStringLiteral("staryProgram"), QStringLiteral("Starý program")},
        {VzhledPreset::tarvik2, QStringLiteral("tarvik2"), QStringLiteral("Tarvik2")},
    };
    return values;
}

// These names prefix the value's name in enumText, giving debug text such as "ObjedLayout.karty".
template <> QString enumTypeName<AppThemeEnum>() {
    return QStringLiteral("AppThemeEnum");
}
template <> QString enumTypeName<VyrSort>() {
    return QStringLiteral("VyrSort");
}
template <> QString enumTypeName<ListStyle>() {
    return QStringLiteral("ListStyle");
}
template <> QString enumTypeName<ObjedLayout>() {
    return QStringLiteral("ObjedLayout");
}
template <> QString enumTypeName<KartaActions>() {
    return QStringLiteral("KartaActions");
}
template <> QString enumTypeName<VzhledPreset>() {
    return QStringLiteral("VzhledPreset");
}

// Any index above 0 is labelled dark, and 0 or a negative index light.
QString themeLabel(int index) {
    return index > 0 ? enumLabel(AppThemeEnum::dark) : enumLabel(AppThemeEnum::light);
}

// The themes appear in their declaration order, so a segment's position equals the theme's index.
const QList<AppThemeEnum>& enabledThemes() {
    static const QList<AppThemeEnum> themes = {AppThemeEnum::light, AppThemeEnum::dark};
    return themes;
}

// Indexed by the boolean: position 0 (false) is alphabetical and position 1 (true) the catalogue
// order.
QStringList katSortLabels() {
    return {QStringLiteral("Abecedně"), QStringLiteral("Pořadí v TO")};
}

} // namespace app
