#pragma once

#include "core/data_models/vyrobek.h"
#include "ui/navigation/pages.h"

#include <QCoroTask>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace ui {

// The custom product editor (feature orders), as the order editor's "Ostatní" view pushes it.
// It stores nothing: the opener passes the product it hands back to
// ObjednavkaCubit::changeOstatniVyrobek.
//
// Custom product editor, route::editVyrobek ("/edit_vyrobek/"):
//   args    {"title": QString, "vyrobek": Vyrobek}  the app bar's title (the order editor passes
//           "Upravit Ostatní Výrobek") and the custom product to edit (a negative id).
//   result  the edited Vyrobek (same id) after "Uložit"; none after the close button, Escape or
//           going back.

QVariantMap editVyrobekArgs(const QString& title, const Vyrobek& vyrobek);

// The arguments as the page reads them back: "" and an empty product when absent.
QString editVyrobekTitleOf(const QVariantMap& args);
Vyrobek editVyrobekOf(const QVariantMap& args);

// What the page handed back; none for a page left without a result or a value of another type.
std::optional<Vyrobek> editVyrobekResultOf(const std::optional<QVariant>& popped);

// Push the editor and end with the edited product.
QCoro::Task<std::optional<Vyrobek>> editVyrobek(Pages& pages, QString title, Vyrobek vyrobek);

} // namespace ui
