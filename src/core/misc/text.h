#pragma once
#include <QString>
namespace misc {
QString removeDiacritics(const QString& text);
}
