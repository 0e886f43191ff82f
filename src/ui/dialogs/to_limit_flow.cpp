/*
 * Edits one catalogue's yearly limit: reads the stored limit in hundredths, shows it in whole
 * crowns, parses the dialog's text with toLimitPicked and writes only a changed value. The outcome
 * goes to the cubit's message bars, and exceptions from the read or write reach the caller.
 */
#include "ui/dialogs/to_limit_flow.h"

#include "app/to_limit.h"
#include "core/misc/money.h"
#include "ui/dialogs/value_dialog_requests.h"
#include "ui/dialogs/value_dialogs.h"
#include "ui/theme/ui_log.h"

namespace ui {

QCoro::Task<void> editTOLimit(Dialogs& dialogs, AppCubit& cubit, QString jmeno) {
    const qint64 stored = co_await app::getTOLimit(jmeno);
    // Integer division drops the part crowns: a stored 150050 is shown as 1500.
    const qint64 shownKc = stored / 100;
    const std::optional<QString> answer = co_await dialogTOLimit(dialogs, jmeno, shownKc);
    if (!answer)
        co_return;
    // The field starts as exactly this text, so a match means no edit; this keeps a stored 150050
    // from being rewritten as 150000.
    if (*answer == (shownKc == 0 ? QString() : QString::number(shownKc)))
        co_return; // "OK" without an edit: a stored limit of part crowns stays as it is
    const std::optional<qint64> picked = toLimitPicked(*answer);
    if (!picked) {
        qCWarning(lcUi).noquote() << "DialogTOLimit: limit mimo rozsah" << *answer;
        cubit.errSnack(QStringLiteral(u"Limit je příliš velký."));
        co_return;
    }
    const qint64 value = *picked * 100;
    // For example, with no limit stored, an answer of "0" passes the check above, gives 0 and ends
    // here.
    if (value == stored)
        co_return;
    co_await app::setTOLimit(jmeno, value);
    cubit.goodSnack(value != 0 ? QStringLiteral(u"Roční limit %1: %2.").arg(jmeno, misc::fmtCenaNice(value))
                               : QStringLiteral(u"Limit %1 vypnutý.").arg(jmeno));
}

} // namespace ui
