// AppCubit: the persisted view settings.
#include "app/app_cubit.h"

#include "app/app_log.h"
#include "app/spawn.h"
#include "core/db/db.h"

namespace {

// The options of `next` whose text differs from those of `current`.
db::OptionMap changedOptions(const db::OptionMap& current, const db::OptionMap& next) {
    db::OptionMap changed;
    for (qsizetype i = 0; i < qsizetype(next.size()); ++i)
        if (i >= qsizetype(current.size()) || current[i] != next[i])
            changed.push_back(next[i]);
    return changed;
}

template <typename E> std::optional<E> valueAt(int index, const char* what) {
    const std::optional<E> value = app::enumAt<E>(index);
    if (!value)
        qCDebug(app::lcApp).noquote()
            << QStringLiteral("AppCubit: no %1 at index %2").arg(QLatin1String(what)).arg(index);
    return value;
}

} // namespace

void AppCubit::emitAndSave(const std::function<AppState(const AppState&)>& change) {
    if (m_closed)
        return;
    AppState next = change(m_state);
    db::OptionMap changed = changedOptions(m_state.toMap(), next.toMap());
    if (changed.empty())
        return;
    app::spawn(DB::setOptionMap(std::move(changed)), QStringLiteral("AppCubit.emitAndSave"));
    qCDebug(app::lcApp).noquote() << "AppCubit.emit()";
    emitState(std::move(next));
}

void AppCubit::emitAndSaveChanges(const AppStateChanges& changes) {
    emitAndSave([&changes](const AppState& current) { return current.copyWith(changes); });
}

void AppCubit::markFirstHelpShown() {
    app::guardEntry(QStringLiteral("AppCubit.markFirstHelpShown"),
                    [&] { emitAndSaveChanges({.firstHelpShown = true}); });
}

void AppCubit::setAppTheme(int index) {
    app::guardEntry(QStringLiteral("AppCubit.setAppTheme"), [&] {
        if (const auto theme = valueAt<AppThemeEnum>(index, "theme"))
            emitAndSaveChanges({.appTheme = *theme});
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

void AppCubit::setVyrSort(int index) {
    app::guardEntry(QStringLiteral("AppCubit.setVyrSort"), [&] {
        if (const auto value = valueAt<VyrSort>(index, "product order"))
            emitAndSaveChanges({.vyrSort = *value});
    });
}

void AppCubit::setListStyle(int index) {
    app::guardEntry(QStringLiteral("AppCubit.setListStyle"), [&] {
        if (const auto value = valueAt<ListStyle>(index, "list style"))
            emitAndSaveChanges({.listStyle = *value});
    });
}

void AppCubit::setObjedLayout(int index) {
    app::guardEntry(QStringLiteral("AppCubit.setObjedLayout"), [&] {
        if (const auto value = valueAt<ObjedLayout>(index, "order layout"))
            emitAndSaveChanges({.objedLayout = *value});
    });
}

void AppCubit::setKartaActions(int index) {
    app::guardEntry(QStringLiteral("AppCubit.setKartaActions"), [&] {
        if (const auto value = valueAt<KartaActions>(index, "card actions"))
            emitAndSaveChanges({.kartaActions = *value});
    });
}

void AppCubit::applyPreset(int index) {
    app::guardEntry(QStringLiteral("AppCubit.applyPreset"), [&] {
        if (const auto preset = valueAt<VzhledPreset>(index, "preset"))
            emitAndSave([p = *preset](const AppState& current) { return current.withPreset(p); });
    });
}
