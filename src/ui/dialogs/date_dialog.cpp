/*
 * Sends the date dialog its range and opening day as ISO texts and turns the answer back into a
 * day. An inverted range is narrowed to its first day before sending, the opening day is clamped
 * into it, and an answer that is not an allowed day counts as cancelled.
 */
#include "ui/dialogs/date_dialog.h"

#include "ui/dialogs/date_picker_rules.h"

namespace ui {

QCoro::Task<std::optional<QDate>> dialogDate(Dialogs& dialogs, QDate first, QDate last, QDate initial) {
    const DayRange range = DayRange{first, last}.normalized();
    DialogRequest request{dialog_kind::date,
                          {{QStringLiteral("first"), range.first.toString(Qt::ISODate)},
                           {QStringLiteral("last"), range.last.toString(Qt::ISODate)},
                           {QStringLiteral("initial"), range.clamp(initial).toString(Qt::ISODate)}}};
    const std::optional<QVariant> answer = co_await dialogs.ask(std::move(request));
    if (!answer)
        co_return std::nullopt;
    const QDate day = QDate::fromString(answer->toString(), Qt::ISODate);
    if (!range.allows(day))
        co_return std::nullopt;
    co_return day;
}

} // namespace ui
