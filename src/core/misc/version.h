#pragma once

#include <QStringView>

namespace misc {

// Compares version texts part by part ("1.10" > "1.9"); only the text before the first space counts,
// non-digits inside a part are dropped, missing parts count as 0. Negative, zero or positive.
int cmpVersion(QStringView a, QStringView b);

} // namespace misc
