#include "core/misc/text.h"
namespace misc {
QString removeDiacritics(const QString& text) {
    QString out;
    for (QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    return out;
}
} // namespace misc
