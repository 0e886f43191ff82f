#pragma once

#include "app/app_state_fields.h"
#include "app/snack.h"
#include "app/sync_status.h"
#include "app/view_settings.h"
#include "core/data_models/objednavka.h"
#include "core/data_models/poznamka.h"
#include "core/data_models/vypis.h"
#include "core/db/karty.h"
#include "core/remote/credentials.h"
#include "core/sqlite/options.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

struct AppStateChanges;

// The one application-wide state: the login, the outcome and progress of synchronisation, the message
// bar, the persisted view settings and the data of the four home panels with the selections in them.
// A value never changes; every change is a new value made with copyWith and published by AppCubit.
// The fields are those of APP_STATE_FIELDS (app_state_fields.h), in its order.
struct AppState {
    AppState(QDateTime planFocusedDay, QString appVersion, QDateTime vykazDate);

    // Built from the start-up options and the program's version; every day field is the first day of
    // the current month. Options that cannot be read fall back to the field's default.
    static AppState fromMap(const db::OptionMap& options, const QString& version);
    // The persisted view settings: exactly the eleven option keys, in their fixed order.
    db::OptionMap toMap() const;

    AppState copyWith(const AppStateChanges& changes) const;

    // [user name, password digest], each "" when absent.
    remote::Credentials credentials() const;
    // The reminders of planPoznMonth due on that day, in their order; none for an absent day.
    QList<Poznamka> poznForDay(const std::optional<QDateTime>& day) const;
    // The unsent orders marked for sending, in the order of objednavky.
    QList<Objednavka> selectedObjeds() const;
    // Every unsent order is marked (also when there are none).
    bool allUnsentSelected() const;
    // The four view settings of a preset replaced.
    AppState withPreset(VzhledPreset preset) const;
    // The first preset whose four settings this state already holds.
    std::optional<VzhledPreset> activePreset() const;

    // The debug text; never holds the password digest.
    QString toString() const;

    friend bool operator==(const AppState& a, const AppState& b);

    STATE_MEMBERS(APP_STATE_FIELDS)
};

// The arguments of AppState::copyWith: a value that is given replaces the field; a null flag makes
// the field absent and wins over a value given for it. The FIXED fields of the list (appVersion,
// autoCheckVersions, historySize) are always copied; a SET field that may be absent (username,
// password, allKarty, planSelectedDay, vypis) can be replaced but never made absent.
struct AppStateChanges {
    STATE_CHANGES(APP_STATE_FIELDS)
};
