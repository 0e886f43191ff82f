#pragma once

#include "app/state_fields.h"

struct ObjednavkaState;

// Every field of ObjednavkaState, one a line, in the order of its equality (see state_fields.h for the
// verbs and the ways QML sees a field). The catalogue inside the order, the index and the history are
// shared and compared by identity first, so a publish neither copies nor walks them.
// clang-format off
#define OBJEDNAVKA_STATE_FIELDS(FIXED, SET, CLEARABLE) \
    SET(Objednavka, objednavka, NONE) /* the order as edited; its catalogue has items, its goods are present */ \
    SET(QList<qint64>, visibleKategorie, NONE) /* the categories the panes show, -2 and -1 included, in order */ \
    SET(QString, lastQuery, AS_IS) /* the search as typed; "" = none */ \
    SET(app::KatIndexPtr, katIndex, NONE) /* search text per real category of the catalogue */ \
    CLEARABLE(app::HistoriePtr, historieData, NONE, clearHistorieData) /* absent while loading or none */ \
    FIXED(bool, katSortByTo, AS_IS, false) /* categories in catalogue order instead of by name */
// clang-format on

// ObjednavkaStateField: the fields of ObjednavkaState in the list's order; ObjednavkaStateFields: a set.
STATE_FIELD_ENUM(ObjednavkaStateField, ObjednavkaStateFields, OBJEDNAVKA_STATE_FIELDS);

// The fields whose values differ; shared parts compare by identity, then by content.
ObjednavkaStateFields changedFields(const ObjednavkaState& a, const ObjednavkaState& b);
