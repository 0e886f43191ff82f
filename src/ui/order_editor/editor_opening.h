#pragma once

#include "app/view_settings.h"
#include "core/data_models/karta.h"
#include "core/data_models/objednavka.h"
#include "core/data_models/velkoobchod.h"

#include <QDate>
#include <QList>
#include <QVariantMap>

#include <optional>

namespace ui {

// The discount limits and the history size of an editor, from their options.
struct EditorOptions {
    qint64 minSleva = 0;
    qint64 maxSleva = 40;
    qint64 historySize = 10;
};
// Absent or unreadable options keep the defaults.
EditorOptions editorOptionsOf(const std::optional<QString>& minSleva, const std::optional<QString>& maxSleva,
                              const std::optional<QString>& historySize);

// A new order for the card: the oldest enabled catalogue (`to`, with its items) and the first
// enabled wholesaler, visited now (seconds since 1970) and delivered today, taken by `username` ("Neurčeno"
// without one), with the empty custom lines the catalogue offers.
Objednavka newObjednavka(const Karta& karta, const TObjed& to, const Velkoobchod& velkoobchod,
                         const std::optional<QString>& username, double nowSeconds);

// What the editor's page is opened with; none of it changes while the page is open.
struct EditObjednavkaArgs {
    Objednavka objednavka; // as opened: loaded in full, or the new order; the change test's base
    QDate today;
    QList<Velkoobchod> velkoobchody; // enabled, in their order
    QList<TObjed> tos;               // enabled, with items, oldest release first
    EditorOptions options;
    bool katSortByTo = false;
    razeni::VyrSort vyrSort = razeni::VyrSort::jmeno;
    vzhled::ListStyle listStyle = vzhled::ListStyle::tabulka;
    vzhled::ObjedLayout objedLayout = vzhled::ObjedLayout::auto_;
};

// The page's args on route::objednavka ({"editor": EditObjednavkaArgs}) and back.
QVariantMap editObjednavkaArgs(const EditObjednavkaArgs& args);
std::optional<EditObjednavkaArgs> editObjednavkaArgsOf(const QVariantMap& args);

// The page's result as editObjednavka ends with it: true saved, false closed by its own buttons,
// nothing when left by going back.
std::optional<bool> editObjednavkaResultOf(const std::optional<QVariant>& popped);

} // namespace ui
