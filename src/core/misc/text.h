#pragma once

#include <QString>

#include <optional>

namespace misc {

// The integer the whole text spells in decimal; nothing for an absent or unreadable text.
std::optional<qint64> parseInt(const QString& text);
std::optional<qint64> parseInt(const std::optional<QString>& text);

// Left-pads with "0" to two characters ("7" gives "07"; longer texts stay as they are).
QString padLeft(const QString& text);

// Every plain space replaced by a no-break space.
QString noBreak(QString text);

// At most the first `maxUnits` UTF-16 units of the text, one fewer where the cut would split a
// surrogate pair: the result never ends in half a character.
QString leftText(const QString& text, qsizetype maxUnits);

// Every Latin letter with a diacritic replaced by its base letter; case and all else kept.
QString removeDiacritics(const QString& text);

} // namespace misc
