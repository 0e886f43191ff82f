#pragma once

#include <QString>

namespace misc {

// The program's version: the product version up to the first "+".
QString appVersion();

} // namespace misc
