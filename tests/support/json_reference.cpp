/*
 * Converts program Values to and from nlohmann ordered_json, independently of the program's own
 * codec, so tests can compare against it. encodeValue dispatches on the Value variant: Tup and
 * FSet become one-key tagged objects, maps keep their entry order because ordered_json preserves
 * insertion order, and lists recurse through encodeItems. decodeValue goes the other way,
 * switching on the JSON type and turning tagged objects back into Tup or FSet. The FSet branch
 * relies on dumpsValue from the wire header, so its order follows the program's written text
 * rather than this module's own output.
 */
#include "support/json_reference.h"

#include "core/oplog/wire.h"

#include <algorithm>
#include <limits>

namespace reference {

using namespace synchro;
using nlohmann::ordered_json;

namespace {

// Builds the QString from an explicit byte length, read as UTF-8, so embedded NUL bytes are kept.
QString keyText(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

ordered_json encodeItems(const std::vector<Value>& items) {
    ordered_json list = ordered_json::array();
    for (const Value& item : items)
        list.push_back(encodeValue(item));
    return list;
}

} // namespace

ordered_json encodeValue(const Value& v) {
    return std::visit(
        [](const auto& x) -> ordered_json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, qint64> ||
                                 std::is_same_v<T, double>) {
                return x;
            } else if constexpr (std::is_same_v<T, QString>) {
                // toStdString yields UTF-8 bytes, which the JSON writer escapes as needed.
                return x.toStdString();
            } else if constexpr (std::is_same_v<T, Tup>) {
                ordered_json m = ordered_json::object();
                m["__t"] = encodeItems(x.items);
                return m;
            } else if constexpr (std::is_same_v<T, FSet>) {
                // Sorted like the written form: by the code-unit order of each item's JSON text.
                std::vector<std::pair<QString, ordered_json>> items;
                items.reserve(x.items.size());
                for (const Value& item : x.items)
                    items.emplace_back(QString::fromUtf8(dumpsValue(item)), encodeValue(item));
                std::stable_sort(items.begin(), items.end(),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
                ordered_json list = ordered_json::array();
                for (auto& item : items)
                    list.push_back(std::move(item.second));
                ordered_json m = ordered_json::object();
                m["__s"] = std::move(list);
                return m;
            } else if constexpr (std::is_same_v<T, Map>) {
                ordered_json m = ordered_json::object();
                // Keys are inserted in the Map's own order, so the encoded object lists them the
                // same way.
                for (const auto& [key, value] : x)
                    m[key.toStdString()] = encodeValue(value);
                return m;
            } else {
                // The only remaining alternative is a plain list, written item by item.
                return encodeItems(x);
            }
        },
        v.storage());
}

Value decodeValue(const ordered_json& j) {
    switch (j.type()) {
    case ordered_json::value_t::null:
    // A discarded value, left by a failed parse with a callback, reads as null instead of failing.
    case ordered_json::value_t::discarded:
        return nullptr;
    case ordered_json::value_t::boolean:
        return j.get<bool>();
    case ordered_json::value_t::number_integer:
        return j.get<std::int64_t>();
    case ordered_json::value_t::number_unsigned: {
        const auto u = j.get<std::uint64_t>();
        // Unsigned numbers that fit qint64 become integers. Larger ones, from 9223372036854775808
        // up, become doubles and may lose precision.
        if (u <= std::uint64_t(std::numeric_limits<qint64>::max()))
            return qint64(u);
        return double(u);
    }
    case ordered_json::value_t::number_float:
        return j.get<double>();
    case ordered_json::value_t::string:
        return keyText(j.get_ref<const std::string&>());
    // Binary JSON has no Value counterpart, so it decodes as null.
    case ordered_json::value_t::binary:
        return nullptr;
    case ordered_json::value_t::array: {
        List items;
        items.reserve(j.size());
        for (const auto& item : j)
            items.push_back(decodeValue(item));
        return items;
    }
    case ordered_json::value_t::object: {
        // "__t" is checked before "__s", so an object holding both lists becomes a Tup. A tag
        // whose value is not an array is kept as an ordinary map key.
        for (const char* tag : {"__t", "__s"}) {
            const auto it = j.find(tag);
            if (it != j.end() && it->is_array()) {
                std::vector<Value> items;
                items.reserve(it->size());
                for (const auto& item : *it)
                    items.push_back(decodeValue(item));
                // The third character tells the two tags apart: 't' in "__t", 's' in "__s".
                if (tag[2] == 't')
                    return Tup(std::move(items));
                return FSet(std::move(items));
            }
        }
        Map m;
        m.reserve(j.size());
        // Keys are set in document order, and object keys are already unique in parsed JSON.
        for (const auto& [key, value] : j.items())
            m.set(keyText(key), decodeValue(value));
        return m;
    }
    }
    // Reached only for a type value outside the enumerated ones.
    return nullptr;
}

} // namespace reference
