#pragma once

#include "app/app_state.h"

#include <QString>

namespace ui {

// The status line of the login screen under the password field.
struct LoginStatus {
    QString icon{}; // Material Icons name; empty when there is nothing to show
    QString text{};
    bool muted = false; // in the disabled colour (offline) instead of the error colour
    friend bool operator==(const LoginStatus&, const LoginStatus&) = default;
};
LoginStatus loginStatus(const AppState& state);

} // namespace ui
