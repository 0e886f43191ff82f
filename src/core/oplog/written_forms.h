#pragma once

#include "core/oplog/bytes_map.h"
#include "core/oplog/cell.h"
#include "core/oplog/fingerprint.h"
#include "core/oplog/json_scanner.h"
#include "core/oplog/value.h"

#include <QString>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// Fingerprints (see appendFingerprint) read straight from texts in the form this program writes
// values in (dumpsValue), for the parts of operations that the fold compares: epochs, line keys and
// snapshots. Each reader gives up (false) on any other spelling, the cursor then somewhere inside
// the value, and the caller goes back and reads the value in full. Where a text is malformed they
// fail as reading the value would.
namespace synchro::written {

// The epoch Tup(ts, origin): {"__t":[ts,"origin"]}.
bool readEpoch(json::Scanner& s, std::string& form, Cell& ts, std::string_view& origin);

// A line key and the fingerprint of its canonical form (canonLinekey): {"__t":["cat",id]}, or
// {"__t":["ost",{"__t":[{"__t":["name",value]},...]}]} whose values are texts, numbers or null.
struct Linekey {
    bool custom = false;
    Cell catalogueId;                            // a catalogue product's
    std::vector<std::pair<QString, Cell>> parts; // a custom product's, canonical

    // The canonical value, made once and shared by the line registers of a key read from the cache
    // again and again.
    std::shared_ptr<const Value> sharedValue() const;
    void forgetValue() { m_value.reset(); }

private:
    mutable std::shared_ptr<const Value> m_value; // none until made
};
bool readLinekey(json::Scanner& s, std::string& form, Linekey& key);

// Line keys read before, by their text: a fold meets the same few again and again. A text that starts
// with the bytes of a key read before is that key (a JSON value ends where its brackets close), so it
// is taken without reading it again.
class LinekeyCache {
public:
    // At a line key: appends its fingerprint and gives its parts (valid until the next read), from the
    // cache where it can; nullptr when it is not in the written form.
    const Linekey* read(json::Scanner& s, std::string& form);

private:
    static constexpr std::size_t kPrefix = 32; // bytes hashed to find the keys that may match
    struct Entry {
        std::string text;
        std::string form;
        Linekey key;
    };
    struct Known {
        std::string form;
        Linekey key;
    };
    // A catalogue product's key holds no braces but its own, so its text ends at the first closing one.
    const Linekey* readCatalogue(json::Scanner& s, std::string& form);

    std::unordered_multimap<std::size_t, Entry> m_custom; // by the hash of the text's first bytes
    std::vector<std::unique_ptr<Known>> m_byId;           // a catalogue product's of a small id, by the id
    BytesMap<Known> m_catalogue;                          // by the text
    Linekey m_key;
};

// The digest (see ContentDigest) of the canonical snapshot (canonContent) of a Tup of four items whose
// last two are FSets of Tup pairs: {"__t":[card,wholesaler,{"__s":[field pairs]},{"__s":[line pairs]}]},
// read from the whole text.
bool readSnapshotDigest(json::Scanner& s, ContentDigest& digest, LinekeyCache& keys);

// Whether the canonical snapshot of such a text has exactly the given items, each as often (see
// ContentItems), taking those it meets. The reading stops at the first part that is not among them.
enum class SnapshotMatch { Same, Different, Unread };
SnapshotMatch matchSnapshot(json::Scanner& s, LinekeyCache& keys, ContentItems& items);

} // namespace synchro::written
