#include "core/oplog/kept_origins.h"

#include "core/oplog/utf8_text.h"

#include <QHashFunctions>

#include <mutex>
#include <unordered_set>

namespace synchro {

class KeptOrigins {
public:
    KeptOrigin get(const QString& origin) {
        const std::lock_guard lock(m_mutex);
        return KeptOrigin(&*m_kept.insert(origin.isNull() ? QStringLiteral("") : origin).first);
    }

    static KeptOrigins& instance() {
        static KeptOrigins* const origins = new KeptOrigins; // never destroyed: registers point into it
        return *origins;
    }

private:
    std::mutex m_mutex;
    struct Hash {
        std::size_t operator()(const QString& s) const { return qHash(s); }
    };
    // Nodes of the set never move, nor do the texts they hold.
    std::unordered_set<QString, Hash> m_kept;
};

const QString& KeptOrigin::noText() {
    static const QString none;
    return none;
}

KeptOrigin keptOrigin(std::string_view utf8) {
    return keptOrigin(textOfUtf8(utf8));
}

KeptOrigin keptOrigin(const QString& origin) {
    return KeptOrigins::instance().get(origin);
}

} // namespace synchro
