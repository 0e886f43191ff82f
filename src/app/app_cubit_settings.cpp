// AppCubit: the persisted view settings.
#include "app/app_cubit.h"

#include "app/app_log.h"
#include "app/spawn.h"
#include "core/db/db.h"

namespace {

// The options of `next` whose text differs from those of `current`.
db::OptionMap changedOptions(const db::OptionMap& current, const db::OptionMap& next) {
    // Options are compared by position: an entry of next counts as changed if current has no entry
    // at that index or its entry differs. Entries that exist only in current are not reported; for
    // example, current [a,b] and next [a,c,d] give [c,d].
    db::OptionMap changed;
    for (qsizetype i = 0; i < qsizetype(next.size()); ++i)
        if (i >= qsizetype(current.size()) || current[i] != next[i])
            changed.push_back(next[i]);
    return changed;
}

// Whether the value is one of the enumeration's: QML may pass any number.
template <typename E> bool isKnown(E value, const char* what) {
    // A linear search over the enumeration's listed values; a value not found is logged with its
    // number and the setting is left unchanged.
    for (const app::EnumValue<E>& entry : app::enumValues<E>())
        if (entry.value == value)
            return true;
    qCDebug(app::lcApp).noquote()
        << QStringLiteral("AppCubit: no %1 %2").arg(QLatin1String(what)).arg(int(value));
    return false;
}

} // namespace

void AppCubit::emitAndSave(const std::function<AppState(const AppState&)>& change) {
    // Once the cubit is closed, no change is emitted or saved.
    if (m_closed)
        return;
    AppState next = change(m_state);
    db::OptionMap changed = changedOptions(m_state.toMap(), next.toMap());
    // A change that leaves every option text the same causes neither a save nor an emit.
    if (changed.empty())
        return;
    // The save is spawned and not awaited, and the new state is emitted right after, so the view
    // does not wait for the database.
    app::spawn(DB::setOptionMap(std::move(changed)), QStringLiteral("AppCubit.emitAndSave"));
    qCDebug(app::lcApp).noquote() << "AppCubit.emit()";
    emitState(std::move(next));
}

void AppCubit::emitAndSaveChanges(const AppStateChanges& changes) {
    // changes is captured by reference; this is valid because emitAndSave calls the function
    // before it returns.
    emitAndSave([&changes](const AppState& current) { return current.copyWith(changes); });
}

void AppCubit::markFirstHelpShown() {
    app::guardEntry(QStringLiteral("AppCubit.markFirstHelpShown"),
                    [&] { emitAndSaveChanges({.firstHelpShown = true}); });
}

void AppCubit::setAppTheme(AppThemeEnum theme) {
    app::guardEntry(QStringLiteral("AppCubit.setAppTheme"), [&] {
        // Setters that take an enumeration validate it first, because a value coming from QML can
        // be any number.
        if (isKnown(theme, "theme"))
            emitAndSaveChanges({.appTheme = theme});
    });
}

void AppCubit::setShowHelpIcon(bool on) {
    app::guardEntry(QStringLiteral("AppCubit.setShowHelpIcon"),
                    [&] { emitAndSaveChanges({.showHelpIcon = on}); });
}

void AppCubit::setShowQuickObjednavka(bool on) {
    app::guardEntry(QStringLiteral("AppCubit.setShowQuickObjednavka"),
                    [&] { emitAndSaveChanges({.showQuickObjednavka = on}); });
}

void AppCubit::setShowQuickPoznamka(bool on) {
    app::guardEntry(QStringLiteral("AppCubit.setShowQuickPoznamka"),
                    [&] { emitAndSaveChanges({.showQuickPoznamka = on}); });
}

void AppCubit::setKatSortByTo(bool on) {
    app::guardEntry(QStringLiteral("AppCubit.setKatSortByTo"),
                    [&] { emitAndSaveChanges({.katSortByTo = on}); });
}

void AppCubit::setVyrSort(VyrSort value) {
    app::guardEntry(QStringLiteral("AppCubit.setVyrSort"), [&] {
        if (isKnown(value, "product order"))
            emitAndSaveChanges({.vyrSort = value});
    });
}

void AppCubit::setListStyle(ListStyle value) {
    app::guardEntry(QStringLiteral("AppCubit.setListStyle"), [&] {
        if (isKnown(value, "list style"))
            emitAndSaveChanges({.listStyle = value});
    });
}

void AppCubit::setObjedLayout(ObjedLayout value) {
    app::guardEntry(QStringLiteral("AppCubit.setObjedLayout"), [&] {
        if (isKnown(value, "order layout"))
            emitAndSaveChanges({.objedLayout = value});
    });
}

void AppCubit::setKartaActions(KartaActions value) {
    app::guardEntry(QStringLiteral("AppCubit.setKartaActions"), [&] {
        if (isKnown(value, "card actions"))
            emitAndSaveChanges({.kartaActions = value});
    });
}

void AppCubit::applyPreset(VzhledPreset preset) {
    app::guardEntry(QStringLiteral("AppCubit.applyPreset"), [&] {
        if (isKnown(preset, "preset"))
            emitAndSave([preset](const AppState& current) { return current.withPreset(preset); });
    });
}
