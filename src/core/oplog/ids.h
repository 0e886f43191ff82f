#pragma once

#include <QString>

namespace synchro {

// Global identifier of an entity: "g_" and 16 lower-case hexadecimal digits from the system's
// secure random source.
QString mintGid();
// Identifier of a device: "c_" and 16 lower-case hexadecimal digits, made the same way.
QString mintDeviceId();

} // namespace synchro
