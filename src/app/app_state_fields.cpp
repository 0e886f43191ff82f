/*
 * Generates changedFields for AppState from the field list, with a card-map comparison for
 * allKarty; the other fields use app::fields::sameValue.
 */
#include "app/app_state_fields.h"

#include "app/app_state.h"

namespace {

using app::fields::sameValue;

// Cheap tests first: differing sizes differ, shared storage is equal. Otherwise each card is
// looked up by id and compared by equality and by lastObjed.
bool sameKarty(const db::KartaMap& a, const db::KartaMap& b) {
    if (a.size() != b.size())
        return false;
    if (a.entries().constData() == b.entries().constData())
        return true;
    for (const auto& [id, karta] : a) {
        const Karta* other = b.find(id);
        if (!other || !(*other == karta) || other->lastObjed() != karta.lastObjed())
            return false;
    }
    return true;
}

// Two absent maps are equal; one absent differs.
bool sameValue(const std::optional<db::KartaMap>& a, const std::optional<db::KartaMap>& b) {
    if (!a || !b)
        return a.has_value() == b.has_value();
    return sameKarty(*a, *b);
}

} // namespace

STATE_DEFINE_CHANGED_FIELDS(AppState, AppStateField, AppStateFields, APP_STATE_FIELDS)
