#pragma once

#include <QLoggingCategory>

// TARVIK_LOGGING_CATEGORY(name, "tarvik.<area>") defines the logging category of an area: one per
// area, in the layer that owns it, reached as name(). Its debug lines are on in debug builds only;
// QT_LOGGING_RULES switches them anywhere ("tarvik.sync.debug=true", "tarvik.*.debug=false").
#ifdef QT_NO_DEBUG
#define TARVIK_LOGGING_LEVEL QtInfoMsg
#else
#define TARVIK_LOGGING_LEVEL QtDebugMsg
#endif
#define TARVIK_LOGGING_CATEGORY(name, id)                                                                    \
    inline const QLoggingCategory& name() {                                                                  \
        static const QLoggingCategory category(id, TARVIK_LOGGING_LEVEL);                                    \
        return category;                                                                                     \
    }

namespace misc {

TARVIK_LOGGING_CATEGORY(lcMisc, "tarvik.misc")

} // namespace misc
