// AppState to and from the options table.
#include "app/app_state.h"

#include "app/app_log.h"
#include "core/misc/clock.h"
#include "core/misc/text.h"

namespace {

const QString kTheme = QStringLiteral("Tarvik2AppTheme");
const QString kAutoCheck = QStringLiteral("Tarvik2AutoCheck");
const QString kQuickObjed = QStringLiteral("Tarvik2QuickObjed");
const QString kQuickPozn = QStringLiteral("Tarvik2QuickPozn");
const QString kShowHelp = QStringLiteral("Tarvik2ShowHelp");
const QString kFirstHelp = QStringLiteral("Tarvik2FirstHelp");
const QString kKatAlphabet = QStringLiteral("ObjednavkaOrderAlphabetKategorie");
const QString kVyrSort = QStringLiteral("Tarvik2VyrSort");
const QString kListStyle = QStringLiteral("Tarvik2ListStyle");
const QString kObjedLayout = QStringLiteral("Tarvik2ObjedLayout");
const QString kKartaActions = QStringLiteral("Tarvik2KartaActions");

// A linear scan where the first pair with the key wins; a missing key gives nullopt.
std::optional<QString> lookup(const db::OptionMap& options, const QString& key) {
    for (const auto& [k, v] : options)
        if (k == key)
            return v;
    return std::nullopt;
}

// Any non-zero number reads true and 0 reads false; when parseInt yields no number, the fallback
// stays.
bool readFlag(const db::OptionMap& options, const QString& key, bool fallback) {
    const std::optional<qint64> number = misc::parseInt(lookup(options, key));
    return number ? *number != 0 : fallback;
}

QString flagOption(bool flag) {
    return flag ? QStringLiteral("1") : QStringLiteral("0");
}

// The first day of the current month at midnight, local time.
QDateTime baseDay() {
    const QDate today = misc::now().date();
    return QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0));
}

} // namespace

// Starts from the defaults and overlays what the options hold. Username, PassSha512 and
// HistorySize are read here, although toMap never writes them.
AppState AppState::fromMap(const db::OptionMap& options, const QString& version) {
    const QDateTime base = baseDay();
    AppState s(base, version, base);
    qCDebug(app::lcApp).noquote() << QStringLiteral("default state ") + s.toString();

    // A stored index outside the known themes reads as the light theme.
    const std::optional<qint64> theme = misc::parseInt(lookup(options, kTheme));
    // Only a stored 1 gives dark: "1" becomes dark, while "2" or a missing key becomes light.
    s.appTheme = theme && *theme == 1 ? AppThemeEnum::dark : AppThemeEnum::light;

    s.showQuickObjednavka = readFlag(options, kQuickObjed, s.showQuickObjednavka);
    s.showQuickPoznamka = readFlag(options, kQuickPozn, s.showQuickPoznamka);
    s.showHelpIcon = readFlag(options, kShowHelp, s.showHelpIcon);
    s.firstHelpShown = readFlag(options, kFirstHelp, s.firstHelpShown);

    s.username = lookup(options, QStringLiteral("Username"));
    s.password = lookup(options, QStringLiteral("PassSha512"));

    // The stored flag is inverted: only the exact text "0" turns catalogue order on, so "1", other
    // text or a missing key keeps alphabetical order.
    s.katSortByTo = lookup(options, kKatAlphabet) == QStringLiteral("0");

    using app::enumByName;
    using app::enumValues;
    // A name that is unknown or missing keeps the field's default, which is passed as the
    // fallback.
    s.vyrSort = enumByName(enumValues<VyrSort>(), lookup(options, kVyrSort), s.vyrSort);
    s.listStyle = enumByName(enumValues<ListStyle>(), lookup(options, kListStyle), s.listStyle);
    s.objedLayout = enumByName(enumValues<ObjedLayout>(), lookup(options, kObjedLayout), s.objedLayout);
    s.kartaActions = enumByName(enumValues<KartaActions>(), lookup(options, kKartaActions), s.kartaActions);

    s.autoCheckVersions = true; // the stored value is not read back

    const std::optional<qint64> history = misc::parseInt(lookup(options, QStringLiteral("HistorySize")));
    // A missing or unreadable size gives 10, the same as the field's default.
    s.historySize = history.value_or(10);

    // The planner starts with the first of the month both focused and selected.
    s.planSelectedDay = base;
    return s;
}

// Writes exactly the eleven view keys. The theme goes out as its index and the enums as their
// names, so fromMap reads each back, apart from autoCheckVersions.
db::OptionMap AppState::toMap() const {
    return {
        {kTheme, QString::number(app::enumIndex(appTheme))},
        {kAutoCheck, flagOption(autoCheckVersions)},
        {kQuickObjed, flagOption(showQuickObjednavka)},
        {kQuickPozn, flagOption(showQuickPoznamka)},
        {kShowHelp, flagOption(showHelpIcon)},
        {kFirstHelp, flagOption(firstHelpShown)},
        {kKatAlphabet, katSortByTo ? QStringLiteral("0") : QStringLiteral("1")},
        {kVyrSort, app::enumName(vyrSort)},
        {kListStyle, app::enumName(listStyle)},
        {kObjedLayout, app::enumName(objedLayout)},
        {kKartaActions, app::enumName(kartaActions)},
    };
}
