#pragma once

#include <QString>

#include <string_view>

namespace synchro {

// The shared text of one that occurs in nearly every operation (keys, kinds, entity types, field
// names, line key parts), looked up by its UTF-8; nullptr for any other text. Readers share these
// instead of allocating a text each time.
const QString* knownText(std::string_view utf8);

} // namespace synchro
