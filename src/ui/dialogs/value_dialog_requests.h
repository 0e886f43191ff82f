#pragma once

#include "core/data_models/objednavka.h"
#include "ui/dialogs/dialogs.h"

#include <QCoroTask>
#include <optional>

namespace ui {

// The value dialogs. Each ends when its dialog closes: with the value of "OK", or with nothing
// ("Zrušit", Escape, a press outside the dialog).

// The discount of an order, starting at the order's discount.
QCoro::Task<std::optional<qint64>> dialogSleva(Dialogs& dialogs, Objednavka order, qint64 maxSleva,
                                               qint64 minSleva);
// The lowest discount orders may carry.
QCoro::Task<std::optional<qint64>> dialogMinSleva(Dialogs& dialogs, qint64 minSleva);
// A wholesaler's margin in percent.
QCoro::Task<std::optional<qint64>> dialogMarze(Dialogs& dialogs, qint64 marze, qint64 max);
// A whole number; also nothing when the field was empty or held a number beyond 64 bits.
QCoro::Task<std::optional<qint64>> dialogEditNumber(Dialogs& dialogs, QString title, qint64 initial,
                                                    QString label);
// A free text; "OK" on an emptied field gives the empty text.
QCoro::Task<std::optional<QString>> dialogEditText(Dialogs& dialogs, QString title, QString hint,
                                                   QString text, QString label);
// The yearly limit of a catalogue, starting at `kc` whole crowns (0: an empty field). Answers with the
// field's text, read by toLimitPicked.
QCoro::Task<std::optional<QString>> dialogTOLimit(Dialogs& dialogs, QString jmeno, qint64 kc);

} // namespace ui
