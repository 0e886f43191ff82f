#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>

class AppCubit;

namespace ui {

class Dialogs;
class Pages;

// What the drawer's entries do once the drawer has closed. `pages` and `dialogs` are the engine's
// (or a test's) and outlive the flows; the holder is checked after every wait, and nothing here
// touches the drawer, which may be gone by then.

// "verze: 2.0.0".
QString drawerVersionText(const QString& appVersion);

// The message bar of a newly stored lowest discount (percent, 0 or negative).
QString minSlevaMessage(qint64 minSleva);

// "Vytvořit novou kartu": the card editor on a new card; the card list is reloaded however the
// editor ends, saved, left unchanged or left by Escape.
QCoro::Task<void> newKarta(Pages& pages, QPointer<AppCubit> cubit);

// "Upravit velkoobchody" and "Nastavení vzhledu": the page of the route, ended when it closes. The
// wholesaler list reads its wholesalers itself, once it holds the synchronisation lane.
QCoro::Task<void> openPage(Pages& pages, QString route);

// "Upravit přihlašovací údaje": the login page in editing mode on the stored user name (empty when
// none is stored).
QCoro::Task<void> editLogin(Pages& pages);

// "Nastavení slevy": the lowest discount, starting at the stored one (0 when absent or not a
// number); a changed answer is stored and said in a message bar, an unchanged one or none writes
// nothing. A write that fails shows an error bar and is journaled.
QCoro::Task<void> editMinSleva(Dialogs& dialogs, QPointer<AppCubit> cubit);

// "Limit <catalogue>": the yearly limit's flow (editTOLimit), with the error bar and the journal
// line of a write that fails.
QCoro::Task<void> editLimit(Dialogs& dialogs, QPointer<AppCubit> cubit, QString jmeno);

} // namespace ui
