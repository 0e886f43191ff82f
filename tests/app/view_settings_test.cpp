/*
 * Checks the enumeration helpers behind the view settings. The tests cover finding a stored name
 * in an enum's value list with a fallback, and the Czech labels, bare names and dotted texts each
 * enum gives in declaration order. They also cover the light and dark theme labels. Finally, every
 * enumeration must be numbered 0, 1, 2 and so on in declaration order, in both the helper's value
 * list and Qt's meta-enum.
 */
#include "app/view_settings.h"

#include <QMetaEnum>
#include <gtest/gtest.h>

using namespace app;

// Only the exact declared name matches. Another letter case, a leading space, an empty string or
// an absent value all give the fallback, here VyrSort::jmeno.
TEST(ViewSettings, EnumByNameMatchesExactNamesOnly) {
    struct Case {
        std::optional<QString> stored;
        VyrSort expected;
    };
    const Case cases[] = {
        {QStringLiteral("cislo"), VyrSort::cislo},
        {QStringLiteral("poradiTO"), VyrSort::poradiTO},
        {QStringLiteral("Cislo"), VyrSort::jmeno},    // another letter case
        {QStringLiteral("poradito"), VyrSort::jmeno}, // another letter case
        {QStringLiteral(" cislo"), VyrSort::jmeno},
        {QStringLiteral(""), VyrSort::jmeno},
        {std::nullopt, VyrSort::jmeno},
    };
    // The streamed text names the failing case, and an absent value prints as "(absent)".
    for (const Case& c : cases)
        EXPECT_EQ(enumByName(enumValues<VyrSort>(), c.stored, VyrSort::jmeno), c.expected)
            << c.stored.value_or(QStringLiteral("(absent)")).toStdString();
    // The enumerator is spelled auto_, but its stored name is auto, with no trailing underscore.
    EXPECT_EQ(enumByName(enumValues<ObjedLayout>(), QStringLiteral("auto"), ObjedLayout::seznam),
              ObjedLayout::auto_);
}

TEST(ViewSettings, NamesLabelsAndTextsInDeclarationOrder) {
    EXPECT_EQ(enumLabels<AppThemeEnum>(), (QStringList{"Světlý", "Tmavý"}));
    EXPECT_EQ(enumLabels<VyrSort>(), (QStringList{"Název", "Číslo výrobku", "Pořadí v TO"}));
    EXPECT_EQ(enumLabels<ListStyle>(), (QStringList{"Tabulka, když se vejde", "Vždy dlaždice"}));
    EXPECT_EQ(enumLabels<ObjedLayout>(), (QStringList{"Automaticky", "Dlaždice", "Seznam vlevo"}));
    EXPECT_EQ(enumLabels<KartaActions>(), (QStringList{"Vpravo dole", "V záhlaví karty"}));
    EXPECT_EQ(enumLabels<VzhledPreset>(), (QStringList{"Starý program", "Tarvik2"}));
    EXPECT_EQ(katSortLabels(), (QStringList{"Abecedně", "Pořadí v TO"}));
    // enumName gives the bare declared name, and enumText gives the type name, a dot and that
    // name.
    EXPECT_EQ(enumName(KartaActions::vZahlavi), "vZahlavi");
    EXPECT_EQ(enumText(VyrSort::jmeno), "VyrSort.jmeno");
    EXPECT_EQ(enumText(ObjedLayout::auto_), "ObjedLayout.auto");
    EXPECT_EQ(enabledThemes(), (QList<AppThemeEnum>{AppThemeEnum::light, AppThemeEnum::dark}));
}

// Only 0 is light. Any higher number, even 7, which is beyond the two declared themes, gets the
// dark label.
TEST(ViewSettings, EveryThemeAboveLightIsLabelledDark) {
    EXPECT_EQ(themeLabel(0), "Světlý");
    EXPECT_EQ(themeLabel(1), "Tmavý");
    EXPECT_EQ(themeLabel(7), "Tmavý");
}

// The appearance page shows a value as the segment at the value's number.
template <typename E> void expectNumberedInDeclarationOrder() {
    // Names the enum in the trace, so a failure inside this shared helper says which type broke.
    SCOPED_TRACE(enumTypeName<E>().toStdString());
    const QMetaEnum meta = QMetaEnum::fromType<E>();
    const QList<EnumValue<E>>& values = enumValues<E>();
    // ASSERT returns from the helper when the counts differ, so the loop below never indexes past
    // either list.
    ASSERT_EQ(meta.keyCount(), values.size());
    for (int i = 0; i < values.size(); ++i) {
        // The value at index i must equal i in both lists; for AppThemeEnum, light is 0 and dark
        // is 1.
        EXPECT_EQ(int(values[i].value), i);
        EXPECT_EQ(meta.value(i), i);
    }
}

TEST(ViewSettings, EveryEnumerationIsNumberedInDeclarationOrder) {
    expectNumberedInDeclarationOrder<AppThemeEnum>();
    expectNumberedInDeclarationOrder<VyrSort>();
    expectNumberedInDeclarationOrder<ListStyle>();
    expectNumberedInDeclarationOrder<ObjedLayout>();
    expectNumberedInDeclarationOrder<KartaActions>();
    expectNumberedInDeclarationOrder<VzhledPreset>();
}
