#pragma once

#include "core/data_models/karta.h"
#include "core/data_models/poznamka.h"
#include "ui/navigation/pages.h"

#include <QCoroTask>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace ui {

// The card editor and the reminder editor (feature card_editors) as their openers push them: the
// card page, the customer list, the planner and the drawer. Each editor saves by itself and hands
// back only what happened, so the opener reloads what it shows.
//
// Card editor, route::editKarta ("/edit_karta/"):
//   args    {"karta": Karta}  the card to edit; a card with id_karty -1 is created on "Uložit".
//           Without "karta" the editor creates a new card (Karta::empty), as the drawer opens it.
//   result  an EditKartaResult (as an int): nop when nothing was saved (also the close button),
//           savedChanges when the card was saved, deleted when the card went with its orders and
//           reminders; none when the page was left by Escape or going back.
//
// Reminder editor, route::editPoznamka ("/edit_poznamka/"):
//   args    {"poznamka": Poznamka, "karta": Karta}  the reminder to edit (id_pozn -1: a new one) and
//           the card named in its heading; without "karta" the heading reads "Bez karty". The saved
//           reminder belongs to the card of "poznamka" itself; openers pass the same card in both,
//           and a reminder read with its card (DB::getPoznamky by card or with forceLoadKarty), or
//           saving it would take it off its card.
//           Without "poznamka" the editor creates an open reminder due today for "karta".
//   result  a bool: true when it saved, false when "Uložit" found an existing reminder unchanged or
//           the close button left it; none when the page was left by Escape or going back.
//
// The helpers below build the arguments and read the results, so that no opener spells them.

enum class EditKartaResult { nop = 0, savedChanges = 1, deleted = 2 };

// "EditKartaResult.nop", …; "null" for none.
QString toString(std::optional<EditKartaResult> result);

QVariantMap editKartaArgs(const Karta& karta);
QVariantMap editPoznamkaArgs(const Poznamka& poznamka, const std::optional<Karta>& karta);

// What the editors' pages handed back; none for a page left without a result or an unknown value.
std::optional<EditKartaResult> editKartaResultOf(const std::optional<QVariant>& popped);
std::optional<bool> editPoznamkaResultOf(const std::optional<QVariant>& popped);

// The editors' arguments as the pages read them back (the defaults above when absent).
Karta editKartaOf(const QVariantMap& args);
Poznamka editPoznamkaOf(const QVariantMap& args);
std::optional<Karta> editPoznamkaKartaOf(const QVariantMap& args);

// Push the editor and end with its result.
QCoro::Task<std::optional<EditKartaResult>> editKarta(Pages& pages, Karta karta);
QCoro::Task<std::optional<bool>> editPoznamka(Pages& pages, Poznamka poznamka, std::optional<Karta> karta);

} // namespace ui
