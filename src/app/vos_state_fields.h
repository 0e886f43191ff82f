#pragma once

#include "app/state_fields.h"

class VosState;

// The fields of VosState, one a line (see state_fields.h for the verbs and the ways QML sees a field).
// The visible wholesalers and the maps between the two lists are derived from `all` when a state is
// made, so they are no fields of their own.
// clang-format off
#define VOS_STATE_FIELDS(FIXED, SET, CLEARABLE) \
    SET(QList<Velkoobchod>, all, OWN) /* every wholesaler in list order; QML sees the visible ones */
// clang-format on

// VosStateField: the fields of VosState in the list's order; VosStateFields: a set of them.
STATE_FIELD_ENUM(VosStateField, VosStateFields, VOS_STATE_FIELDS);

// The fields whose values differ; wholesalers compare by all their fields.
VosStateFields changedFields(const VosState& a, const VosState& b);
