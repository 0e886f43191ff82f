/*
 * Checks AppState as a plain value: how stored options are read and written with their fallbacks,
 * how copyWith treats its null flags, equality and the field diff, the getters the panels use, the
 * look presets, the debug text and how long each kind of bar is shown. The fixture installs a
 * manual clock for each test, so the date fields that default from the clock are fixed. Every
 * state starts from an option map read with version "2.0.0" and is then varied through copyWith.
 */
#include "app/app_state.h"
#include "app/app_state_fields.h"

#include "core/misc/clock.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

class AppStateTest : public ::testing::Test {
protected:
    // The clock is held by value and installed by clockInUse, which is declared after it, so the
    // clock exists before it is put in use and is still alive when it is taken out.
    misc::ManualClock clock{1'714'557'600'000'000}; // 2024-05-01 12:00:00 in Prague
    misc::ScopedClock clockInUse{clock};

    // Every state in these tests is read with app version "2.0.0", so appVersion is the same in
    // any two states being compared.
    static AppState fromMap(db::OptionMap options) {
        return AppState::fromMap(options, QStringLiteral("2.0.0"));
    }
    static AppState base() { return fromMap({}); }

    static Karta karta(qint64 id, const QString& jmeno) {
        return Karta(KartaFields{.id_karty = id, .jmeno = jmeno});
    }
    static Objednavka objed(qint64 id) { return Objednavka(ObjednavkaFields{.id_objed = id}); }
    static Poznamka pozn(qint64 id, const QString& day) {
        return Poznamka(
            PoznamkaFields{.id_pozn = id, .poznamka = QStringLiteral("zavolat"), .date_final = day});
    }
};

// With no options set, each field takes its default. The three dates fall on the start of the
// clock's day, 00:00, not the clock's 12:00, and the empty credentials are two null strings.
TEST_F(AppStateTest, AnEmptyOptionMapGivesTheDefaults) {
    const AppState s = base();
    const QDateTime first(QDate(2024, 5, 1), QTime(0, 0));
    EXPECT_EQ(s.appVersion, "2.0.0");
    EXPECT_FALSE(s.username);
    EXPECT_FALSE(s.password);
    EXPECT_EQ(s.historySize, 10);
    EXPECT_EQ(s.appTheme, AppThemeEnum::light);
    EXPECT_TRUE(s.showHelpIcon);
    EXPECT_FALSE(s.firstHelpShown);
    EXPECT_FALSE(s.showQuickObjednavka);
    EXPECT_FALSE(s.showQuickPoznamka);
    EXPECT_FALSE(s.katSortByTo);
    EXPECT_EQ(s.vyrSort, VyrSort::jmeno);
    EXPECT_EQ(s.listStyle, ListStyle::tabulka);
    EXPECT_EQ(s.objedLayout, ObjedLayout::auto_);
    EXPECT_EQ(s.kartaActions, KartaActions::vpravoDole);
    EXPECT_TRUE(s.autoCheckVersions);
    EXPECT_EQ(s.planFocusedDay, first);
    EXPECT_EQ(s.planSelectedDay, first);
    EXPECT_EQ(s.vykazDate, first);
    EXPECT_FALSE(s.allKarty);
    EXPECT_FALSE(s.snack);
    EXPECT_EQ(s.credentials(), remote::Credentials(QString(), QString()));
}

TEST_F(AppStateTest, StoredOptionsAreReadWithTheirFallbacks) {
    struct Case {
        QString key;
        QString value;
        std::function<bool(const AppState&)> holds;
    };
    // Fallbacks worth knowing: ShowHelp is off only for "0", so "2" and "x" leave it on, and
    // QuickPozn "5" turns it on. ObjednavkaOrderAlphabetKategorie is the inverse of katSortByTo
    // and matches "0" exactly, so "00" reads as false. VyrSort is case-sensitive ("Cislo" gives
    // jmeno). AutoCheck "0" still reads as true. A HistorySize that is not a number gives 10.
    const std::vector<Case> cases = {
        {"Tarvik2AppTheme", "1", [](const AppState& s) { return s.appTheme == AppThemeEnum::dark; }},
        {"Tarvik2AppTheme", "0", [](const AppState& s) { return s.appTheme == AppThemeEnum::light; }},
        // An index outside the known themes reads as the light theme.
        {"Tarvik2AppTheme", "2", [](const AppState& s) { return s.appTheme == AppThemeEnum::light; }},
        {"Tarvik2AppTheme", "-1", [](const AppState& s) { return s.appTheme == AppThemeEnum::light; }},
        {"Tarvik2AppTheme", "dark", [](const AppState& s) { return s.appTheme == AppThemeEnum::light; }},
        {"Tarvik2ShowHelp", "2", [](const AppState& s) { return s.showHelpIcon; }},
        {"Tarvik2ShowHelp", "0", [](const AppState& s) { return !s.showHelpIcon; }},
        {"Tarvik2ShowHelp", "x", [](const AppState& s) { return s.showHelpIcon; }},
        {"Tarvik2FirstHelp", "1", [](const AppState& s) { return s.firstHelpShown; }},
        {"Tarvik2FirstHelp", "", [](const AppState& s) { return !s.firstHelpShown; }},
        {"Tarvik2QuickObjed", "1", [](const AppState& s) { return s.showQuickObjednavka; }},
        {"Tarvik2QuickPozn", "5", [](const AppState& s) { return s.showQuickPoznamka; }},
        {"ObjednavkaOrderAlphabetKategorie", "0", [](const AppState& s) { return s.katSortByTo; }},
        {"ObjednavkaOrderAlphabetKategorie", "1", [](const AppState& s) { return !s.katSortByTo; }},
        {"ObjednavkaOrderAlphabetKategorie", "00", [](const AppState& s) { return !s.katSortByTo; }},
        {"Tarvik2VyrSort", "cislo", [](const AppState& s) { return s.vyrSort == VyrSort::cislo; }},
        {"Tarvik2VyrSort", "Cislo", [](const AppState& s) { return s.vyrSort == VyrSort::jmeno; }},
        {"Tarvik2ListStyle", "dlazdice",
         [](const AppState& s) { return s.listStyle == ListStyle::dlazdice; }},
        {"Tarvik2ObjedLayout", "seznam",
         [](const AppState& s) { return s.objedLayout == ObjedLayout::seznam; }},
        {"Tarvik2ObjedLayout", "list", [](const AppState& s) { return s.objedLayout == ObjedLayout::auto_; }},
        {"Tarvik2KartaActions", "vZahlavi",
         [](const AppState& s) { return s.kartaActions == KartaActions::vZahlavi; }},
        {"Tarvik2AutoCheck", "0", [](const AppState& s) { return s.autoCheckVersions; }},
        {"HistorySize", "25", [](const AppState& s) { return s.historySize == 25; }},
        {"HistorySize", "25 objednávek", [](const AppState& s) { return s.historySize == 10; }},
        {"Username", "jan", [](const AppState& s) { return s.username == QStringLiteral("jan"); }},
        {"Username", "", [](const AppState& s) { return s.username == QString(); }},
        {"PassSha512", "ab12", [](const AppState& s) { return s.password == QStringLiteral("ab12"); }},
    };
    // Each case reads a map holding its one key alone, so every other field keeps its default and
    // only the checked field can make the case fail.
    for (const Case& c : cases)
        EXPECT_TRUE(c.holds(fromMap({{c.key, c.value}})))
            << c.key.toStdString() << " = '" << c.value.toStdString() << "'";
}

// toMap writes a fixed list of eleven keys in a fixed order. This test pins both. Because the
// order is fixed, the checks below can index the result by position: 0 theme, 3 QuickPozn, 6 the
// category order, 7 VyrSort, 9 ObjedLayout.
TEST_F(AppStateTest, ToMapWritesTheElevenSettingsInOrder) {
    EXPECT_EQ(base().toMap(), (db::OptionMap{{"Tarvik2AppTheme", "0"},
                                             {"Tarvik2AutoCheck", "1"},
                                             {"Tarvik2QuickObjed", "0"},
                                             {"Tarvik2QuickPozn", "0"},
                                             {"Tarvik2ShowHelp", "1"},
                                             {"Tarvik2FirstHelp", "0"},
                                             {"ObjednavkaOrderAlphabetKategorie", "1"},
                                             {"Tarvik2VyrSort", "jmeno"},
                                             {"Tarvik2ListStyle", "tabulka"},
                                             {"Tarvik2ObjedLayout", "auto"},
                                             {"Tarvik2KartaActions", "vpravoDole"}}));
    const AppState changed = base().copyWith({.appTheme = AppThemeEnum::dark,
                                              .showQuickPoznamka = true,
                                              .katSortByTo = true,
                                              .vyrSort = VyrSort::poradiTO,
                                              .objedLayout = ObjedLayout::seznam});
    const db::OptionMap map = changed.toMap();
    EXPECT_EQ(map[0], (std::pair<QString, QString>{"Tarvik2AppTheme", "1"}));
    EXPECT_EQ(map[3], (std::pair<QString, QString>{"Tarvik2QuickPozn", "1"}));
    // katSortByTo true is written as "0", the inverse, matching the way fromMap reads it.
    EXPECT_EQ(map[6], (std::pair<QString, QString>{"ObjednavkaOrderAlphabetKategorie", "0"}));
    EXPECT_EQ(map[7], (std::pair<QString, QString>{"Tarvik2VyrSort", "poradiTO"}));
    EXPECT_EQ(map[9], (std::pair<QString, QString>{"Tarvik2ObjedLayout", "seznam"}));
    // What toMap writes, fromMap reads back.
    EXPECT_EQ(fromMap(map), changed);
}

// First sets several optional fields, then gives values for them again together with their null
// flags. The flags must win, so the fields end up absent while the given values are dropped.
TEST_F(AppStateTest, CopyWithReplacesWhatIsGivenAndNullFlagsWin) {
    const Snack bar(Snack::Kind::ErrSnack, QStringLiteral("Chyba"));
    const AppState s = base().copyWith({.username = "jan",
                                        .snack = bar,
                                        .syncStatus = SyncStatus("Stahuji změny", 0.5),
                                        .selectedKartaId = 7,
                                        .vypis = Vypis(2024, 5, QList<Objednavka>())});
    EXPECT_EQ(s.username, QStringLiteral("jan"));
    EXPECT_EQ(s.snack, bar);
    EXPECT_EQ(s.selectedKartaId, 7);

    const AppState cleared = s.copyWith({.snack = bar,
                                         .syncStatus = SyncStatus("Sestavuji data"),
                                         .selectedKartaId = 9,
                                         .nullSnack = true,
                                         .nullSyncStatus = true,
                                         .nullSelectedKartaId = true});
    EXPECT_FALSE(cleared.snack);
    EXPECT_FALSE(cleared.syncStatus);
    EXPECT_FALSE(cleared.selectedKartaId);
    // What is not given stays; the rest cannot be made absent by copyWith.
    EXPECT_EQ(cleared.username, QStringLiteral("jan"));
    EXPECT_TRUE(cleared.vypis);
    EXPECT_EQ(s.copyWith({}), s);
}

// Lists compare in order and sets do not, so {1,2} against {2,1} differs while {4,5} against {5,4}
// is equal. A username of "none" is not the same as no username. Two bars are equal when kind,
// text and label match, whatever their duration or action. A progress of 0.5 differs from no
// progress.
TEST_F(AppStateTest, EqualityOverEveryField) {
    const AppState s = base();
    const Snack err(Snack::Kind::ErrSnack, QStringLiteral("Zpráva"));
    const AppState withErr = s.copyWith({.snack = err});
    const AppState ordered = s.copyWith({.visibleKarty = QList<qint64>{1, 2}});
    struct Case {
        const char* what;
        AppState a;
        AppState b;
        bool equal;
    };
    const std::vector<Case> cases = {
        {"a copy", s, s.copyWith({}), true},
        {"another tab", s, s.copyWith({.navSelected = 2}), false},
        {"a user named none against no user", s, s.copyWith({.username = "none"}), false},
        {"loaded cards against none", s, s.copyWith({.allKarty = db::KartaMap()}), false},
        {"cards listed in another order", ordered, ordered.copyWith({.visibleKarty = QList<qint64>{2, 1}}),
         false},
        {"a marked order", s, s.copyWith({.objednavkySelectedIds = QSet<qint64>{4}}), false},
        {"marks in another order", s.copyWith({.objednavkySelectedIds = QSet<qint64>{4, 5}}),
         s.copyWith({.objednavkySelectedIds = QSet<qint64>{5, 4}}), true},
        {"a bar against none", s, withErr, false},
        {"bars that differ in duration and action", withErr,
         s.copyWith({.snack = Snack(Snack::Kind::ErrSnack, "Zpráva",
                                    {.action = [] {}, .duration = std::chrono::seconds(9)})}),
         true},
        {"an error bar and a success bar", withErr,
         s.copyWith({.snack = Snack(Snack::Kind::GoodSnack, "Zpráva")}), false},
        {"a bar with the label 'no label' and one without", withErr,
         s.copyWith({.snack = Snack(Snack::Kind::ErrSnack, "Zpráva", {.label = "no label"})}), false},
        {"another progress", s.copyWith({.syncStatus = SyncStatus("Stahuji změny", 0.5)}),
         s.copyWith({.syncStatus = SyncStatus("Stahuji změny")}), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a == c.b, c.equal) << c.what;
}

// The two cards differ only in lastObjed. The diff must still report allKarty, and only allKarty,
// so that a new delivery date counts as a change.
TEST_F(AppStateTest, CardsCompareWithTheirLatestDeliveryDate) {
    db::KartaMap before;
    before.insert(1, karta(1, "Potraviny"));
    db::KartaMap after;
    after.insert(1, Karta(KartaFields{.id_karty = 1,
                                      .jmeno = "Potraviny",
                                      .lastObjed = QDateTime(QDate(2024, 5, 2), QTime(0, 0))}));
    const AppState a = base().copyWith({.allKarty = before});
    const AppStateFields changed = changedFields(a, a.copyWith({.allKarty = after}));
    EXPECT_EQ(changed.count(), 1u);
    EXPECT_TRUE(has(changed, AppStateField::allKarty));
}

// poznForDay matches on the date alone, so 15:30 on 2024-05-03 finds notes 1 and 3 in list order,
// while nullopt finds nothing. selectedObjeds keeps the order of objednavky (10, then 12) and
// skips the marked id 99, which is not in the list. allUnsentSelected is false while 11 is
// unmarked, and true for an empty list.
TEST_F(AppStateTest, GettersOfThePanels) {
    const AppState s =
        base().copyWith({.planPoznMonth = QList<Poznamka>{pozn(1, "2024-05-03"), pozn(2, "2024-05-04"),
                                                          pozn(3, "2024-05-03")},
                         .objednavky = QList<Objednavka>{objed(10), objed(11), objed(12)},
                         .objednavkySelectedIds = QSet<qint64>{12, 10, 99}});
    const QList<Poznamka> day = s.poznForDay(QDateTime(QDate(2024, 5, 3), QTime(15, 30)));
    ASSERT_EQ(day.size(), 2);
    EXPECT_EQ(day[0].id_pozn(), 1);
    EXPECT_EQ(day[1].id_pozn(), 3);
    EXPECT_TRUE(s.poznForDay(std::nullopt).isEmpty());
    EXPECT_TRUE(s.poznForDay(QDateTime(QDate(2024, 5, 5), QTime(0, 0))).isEmpty());

    const QList<Objednavka> selected = s.selectedObjeds();
    ASSERT_EQ(selected.size(), 2);
    EXPECT_EQ(selected[0].id_objed(), 10);
    EXPECT_EQ(selected[1].id_objed(), 12);
    EXPECT_FALSE(s.allUnsentSelected());
    EXPECT_TRUE(s.copyWith({.objednavkySelectedIds = QSet<qint64>{10, 11, 12}}).allUnsentSelected());
    EXPECT_TRUE(base().allUnsentSelected());
}

// The starting options match the tarvik2 preset. staryProgram sets four fields, and applying
// tarvik2 again gives back the starting state. A vyrSort of cislo matches neither preset, so
// activePreset is nullopt.
TEST_F(AppStateTest, PresetsSetFourSettings) {
    EXPECT_EQ(base().activePreset(), VzhledPreset::tarvik2);
    const AppState stary = base().withPreset(VzhledPreset::staryProgram);
    EXPECT_EQ(stary.objedLayout, ObjedLayout::seznam);
    EXPECT_TRUE(stary.katSortByTo);
    EXPECT_EQ(stary.vyrSort, VyrSort::poradiTO);
    EXPECT_EQ(stary.kartaActions, KartaActions::vZahlavi);
    EXPECT_EQ(stary.activePreset(), VzhledPreset::staryProgram);
    EXPECT_EQ(stary.withPreset(VzhledPreset::tarvik2), base());
    EXPECT_EQ(base().copyWith({.vyrSort = VyrSort::cislo}).activePreset(), std::nullopt);
}

TEST_F(AppStateTest, TheDebugTextLeavesTheDigestOut) {
    db::KartaMap karty;
    karty.insert(1, karta(1, "A"));
    karty.insert(2, karta(2, "B"));
    const AppState s = fromMap({{"Username", "jan"}, {"PassSha512", "deadbeefcafe"}})
                           .copyWith({.snack = Snack(Snack::Kind::GoodSnack, "Hotovo"),
                                      .allKarty = karty,
                                      .visibleKarty = QList<qint64>{2},
                                      .lastQuery = "b %1"});
    // The text shows the user name but not the PassSha512 digest. "1/2" is the count of visible
    // cards against all loaded cards. A SyncStatus with no progress prints it as null.
    EXPECT_EQ(s.toString(),
              "AppState<username='jan' AppThemeEnum.light firstHelpShown=false showHelp=true Q='b %1' "
              "1/2 snack='Snack<Hotovo, null>'>");
    EXPECT_EQ(SyncStatus("Stahuji změny", 0.25).toString(), "SyncStatus<Stahuji změny, 0.25>");
    EXPECT_EQ(SyncStatus("Stahuji změny").toString(), "SyncStatus<Stahuji změny, null>");
}

// ErrSnack defaults to 4000 ms, and GoodSnack uses the duration it is given. DownTOSnack always
// lasts 16000 ms and ignores the 1000 ms passed in. SyncErrorSnack lasts 31,536,000,000 ms, which
// is 365 days, and counts as sticky.
TEST(Snack, DurationsByKind) {
    using K = Snack::Kind;
    using std::chrono::milliseconds;
    EXPECT_EQ(Snack(K::ErrSnack, "x").duration(), milliseconds(4000));
    EXPECT_EQ(Snack(K::GoodSnack, "x", {.duration = milliseconds(16000)}).duration(), milliseconds(16000));
    EXPECT_EQ(Snack(K::DownTOSnack, "x", {.duration = milliseconds(1000)}).duration(), milliseconds(16000));
    EXPECT_EQ(Snack(K::SyncErrorSnack, "x").duration(), milliseconds(31'536'000'000));
    EXPECT_TRUE(Snack(K::SyncErrorSnack, "x").isSticky());
    EXPECT_FALSE(Snack(K::ErrSnack, "x").isSticky());
}

} // namespace
