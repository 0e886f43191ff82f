#pragma once

#include <QString>

#include <string_view>

namespace synchro {

// The text of a device identifier read as UTF-8 (valid), viewing a copy kept until the process
// ends: registers stamped by the same device then share its text without counting references, which
// a fold does for nearly every write. Past a few thousand distinct identifiers it is an ordinary
// text. Safe from any thread.
QString keptOrigin(std::string_view utf8);

} // namespace synchro
