/*
 * Implements the derived views of AppState: its credentials, a day's reminders, the marked orders,
 * the appearance presets and the debug text. copyWith is generated from the field list, and
 * equality is defined as changedFields finding no field that differs. activePreset builds on that
 * equality: a state holds a preset when applying that preset changes nothing.
 */
#include "app/app_state.h"

#include "app/app_log.h"
#include "app/app_state_fields.h"
#include "core/misc/dates.h"

namespace {

// Lower-case words for the debug text.
QString flagText(bool flag) {
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

AppState::AppState(QDateTime planFocusedDay, QString appVersion, QDateTime vykazDate)
    : appVersion(std::move(appVersion))
    , planFocusedDay(std::move(planFocusedDay))
    , vykazDate(std::move(vykazDate)) {}

// copyWith follows from the field list: the FIXED, SET and CLEARABLE kinds decide which fields a
// change can replace or clear.
STATE_DEFINE_COPY_WITH(AppState, AppStateChanges, APP_STATE_FIELDS)

remote::Credentials AppState::credentials() const {
    // An absent name or password becomes an empty string, so both parts are always present.
    return {username.value_or(QString()), password.value_or(QString())};
}

// Matching is by equal text: the day is formatted with misc::fmtDbDate and compared with each
// reminder's date_final().
QList<Poznamka> AppState::poznForDay(const std::optional<QDateTime>& day) const {
    if (!day) {
        qCDebug(app::lcApp).noquote() << "poznForDay: no day";
        return {};
    }
    const QString date = misc::fmtDbDate(*day);
    QList<Poznamka> out;
    for (const Poznamka& p : planPoznMonth)
        if (p.date_final() == date)
            out.append(p);
    return out;
}

// Walks objednavky, so the result keeps that order; a marked id with no order in the list adds
// nothing.
QList<Objednavka> AppState::selectedObjeds() const {
    QList<Objednavka> out;
    for (const Objednavka& o : objednavky)
        if (objednavkySelectedIds.contains(o.id_objed()))
            out.append(o);
    return out;
}

// Only orders in the list are checked: an empty list answers true, and extra marked ids do not
// matter.
bool AppState::allUnsentSelected() const {
    for (const Objednavka& o : objednavky)
        if (!objednavkySelectedIds.contains(o.id_objed()))
            return false;
    return true;
}

// Only the four appearance settings change; every other field is copied. Example: staryProgram
// gives the seznam layout, catalogue-ordered categories, poradiTO sorting and actions in the
// header.
AppState AppState::withPreset(VzhledPreset preset) const {
    AppState s = *this;
    switch (preset) {
    case VzhledPreset::staryProgram:
        s.objedLayout = ObjedLayout::seznam;
        s.katSortByTo = true;
        s.vyrSort = VyrSort::poradiTO;
        s.kartaActions = KartaActions::vZahlavi;
        break;
    case VzhledPreset::tarvik2:
        s.objedLayout = ObjedLayout::auto_;
        s.katSortByTo = false;
        s.vyrSort = VyrSort::jmeno;
        s.kartaActions = KartaActions::vpravoDole;
        break;
    }
    return s;
}

// staryProgram is tried first; a state holding neither preset's four values answers nullopt.
std::optional<VzhledPreset> AppState::activePreset() const {
    for (const VzhledPreset preset : {VzhledPreset::staryProgram, VzhledPreset::tarvik2})
        if (withPreset(preset) == *this)
            return preset;
    return std::nullopt;
}

// The card count reads visible/all, with 0 as the total while allKarty is absent.
QString AppState::toString() const {
    // Concatenated, so that a "%1" typed into the search stays as it is.
    return QStringLiteral("AppState<username='") + username.value_or(QStringLiteral("null")) +
           QStringLiteral("' ") + app::enumText(appTheme) + QStringLiteral(" firstHelpShown=") +
           flagText(firstHelpShown) + QStringLiteral(" showHelp=") + flagText(showHelpIcon) +
           QStringLiteral(" Q='") + lastQuery + QStringLiteral("' ") + QString::number(visibleKarty.size()) +
           QLatin1Char('/') + QString::number(allKarty ? allKarty->size() : 0) + QStringLiteral(" snack='") +
           (snack ? snack->toString() : QStringLiteral("null")) + QStringLiteral("'>");
}

// Equal means the field diff is empty, so this follows every comparison rule of changedFields.
bool operator==(const AppState& a, const AppState& b) {
    return changedFields(a, b).none();
}
