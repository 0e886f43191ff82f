#pragma once

#include "core/data_models/vypis.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class AppCubit;

namespace ui {

class Dialogs;
class Pages;

// Whether the screen that started an action is still there.
using StillShown = std::function<bool()>;

// The months the report's picker offers: from the month before the earliest delivery date's day
// (one day earlier, so the previous month when it is the first) to the latest one's; `current`
// stands in for a bound that does not read.
struct VykazPickerRange {
    QDateTime first;
    QDateTime last;
};
VykazPickerRange vykazPickerRange(const QString& earliest, const QString& latest, const QDateTime& current);

// The month change: the picker over the months that hold orders; a picked month becomes the
// report's month (its first day) and its statement is loaded.
QCoro::Task<void> changeVykazDate(AppCubit& cubit, Dialogs& dialogs, StillShown shown);

// "1 objednávka", "3 objednávky", "5 objednávek".
QString objednavkyCount(qsizetype count);
// " z " and the month of the report, in the genitive: " z ledna 2025".
QString souhrnTitleSuffix(const QDateTime& vykazDate);

// The goods summary of one wholesaler and one catalogue of the statement's orders, each chosen by
// a list when there are several; opens the summary's page.
QCoro::Task<void> openSouhrn(Dialogs& dialogs, Pages& pages, Vypis vypis, QDateTime vykazDate,
                             StillShown shown);

} // namespace ui
