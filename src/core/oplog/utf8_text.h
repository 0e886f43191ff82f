#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace synchro {

// The text of UTF-8 bytes. QString::fromUtf8 drops a byte order mark at the start; here a text that
// begins with U+FEFF keeps it, as it keeps one written as an escape.
inline QString textOfUtf8(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return QChar(0xFEFF) + textOfUtf8(bytes.substr(3));
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

// The UTF-8 of one code point, appended.
inline void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xc0 | (c >> 6));
        out += char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += char(0xe0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    } else {
        out += char(0xf0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3f));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    }
}

} // namespace synchro
