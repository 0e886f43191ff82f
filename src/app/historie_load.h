#pragma once

#include "core/data_models/historie.h"
#include "core/data_models/karta.h"

#include <QCoroTask>
#include <QList>
#include <QString>

namespace app {

// The card's latest `count` confirmed orders (newest delivery first), loaded in full. Products that
// cannot be found are journaled and shown as unknown.
QCoro::Task<Historie> loadHistorie(Karta karta, qsizetype count);

// The goods summary of the orders `ids` in that order (ids no longer stored are left out), each
// catalogue read once. Products that cannot be found are journaled and shown as unknown.
QCoro::Task<Souhrn> loadSouhrn(QList<qint64> ids, int year, int month, QString voJmeno, QString toJmeno);

// The journal line of the products that could not be found, for `what` ("HistoriePage", ...).
QString unknownVyrobkyLine(const QString& what, const QList<UnknownVyrobek>& unknown);

} // namespace app
