#pragma once

#include "app/app_cubit.h"
#include "ui/dialogs/dialogs.h"

#include <QCoroTask>
#include <QString>

namespace ui {

// The drawer's entry "Limit <catalogue>": asks for the yearly limit starting at the stored one and
// stores what changed, with a message bar. "OK" on an untouched field, "Zrušit" and an answer equal to
// the stored limit store nothing; a limit too large for hundredths is refused with an error bar.
// Both references must outlive the flow.
QCoro::Task<void> editTOLimit(Dialogs& dialogs, AppCubit& cubit, QString jmeno);

} // namespace ui
