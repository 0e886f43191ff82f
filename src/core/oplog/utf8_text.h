#pragma once

#include <QString>

#include <string_view>

namespace synchro {

// The text of UTF-8 bytes. QString::fromUtf8 drops a byte order mark at the start; here a text that
// begins with U+FEFF keeps it, as it keeps one written as an escape.
inline QString textOfUtf8(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return QChar(0xFEFF) + textOfUtf8(bytes.substr(3));
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

} // namespace synchro
