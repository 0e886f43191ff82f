#pragma once

#include "app/app_state.h"

#include <QString>

#include <optional>

namespace ui {

// What the window shows under its pages.
enum class RootScreen { Login, OnboardingHold, Home };

// The login while no user name is stored or a fresh onboarding failed on the login, the hold
// screen while a fresh onboarding is pending, else the home screen.
RootScreen rootScreenFor(const AppState& state);

// The error text of the onboarding hold screen; nothing while a step runs or nothing failed.
std::optional<QString> holdScreenError(const AppState& state);

// The percentage under the progress bar: "…" for an unknown progress, else the whole percent
// rounded half away from zero followed by " %".
QString progressPercentText(const std::optional<double>& progress);

// The home screen's title of a tab (taken modulo 4); the report's names its month.
QString homeTitle(int navSelected, const QDateTime& vykazDate);

// The synchronisation button of the home screen.
struct SyncButtonLook {
    enum class Tone { AppBar, Error, Orange, Disabled, Normal };
    bool spinner = false;
    QString icon{}; // Material Icons name; empty with the spinner
    Tone tone = Tone::Normal;
    QString tooltip{};
    friend bool operator==(const SyncButtonLook&, const SyncButtonLook&) = default;
};
SyncButtonLook syncButtonLook(const AppState& state);

} // namespace ui
