#include "core/oplog/kept_origins.h"

#include "core/oplog/bytes_map.h"
#include "core/oplog/utf8_text.h"

#include <mutex>
#include <string>

namespace synchro {

namespace {

constexpr std::size_t kMaxKept = 4096;

class KeptOrigins {
public:
    QString get(std::string_view utf8) {
        const std::lock_guard lock(m_mutex);
        auto it = m_kept.find(utf8);
        if (it == m_kept.end()) {
            if (m_kept.size() >= kMaxKept)
                return textOfUtf8(utf8);
            it = m_kept.emplace(std::string(utf8), textOfUtf8(utf8)).first;
        }
        const QString& kept = it->second;
        return QString::fromRawData(kept.constData(), kept.size());
    }

private:
    std::mutex m_mutex;
    // Nodes of the map never move, nor does the data of the texts they hold.
    BytesMap<QString> m_kept;
};

} // namespace

QString keptOrigin(std::string_view utf8) {
    static KeptOrigins* const origins = new KeptOrigins; // never destroyed: texts view it until exit
    return origins->get(utf8);
}

} // namespace synchro
