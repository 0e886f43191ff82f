#pragma once

#include "ui/navigation/order_editor.h"
#include "ui/order_editor/editor_opening.h"

#include <QCoroTask>
#include <QPointer>

#include <functional>
#include <optional>

class AppCubit;

namespace ui {

class Pages;

// Everything the editor's page is opened with, read from the database and the holder's view
// settings. Nothing when the editor cannot open: no enabled wholesaler or no enabled catalogue (each
// with its message bar), or a new order without a card.
QCoro::Task<std::optional<EditObjednavkaArgs>> openObjednavka(std::optional<Objednavka> objednavka,
                                                              Karta karta, QPointer<AppCubit> cubit);

// The program's order editor: opens the editor's page (route::objednavka) on the program's pages and
// reports its message bars through the holder. Installed by the start-up (setOrderEditor).
class ProgramOrderEditor final : public OrderEditor {
public:
    // `pages` gives the program's pages when asked (the engine's Navigator).
    ProgramOrderEditor(std::function<Pages*()> pages, AppCubit* cubit);

    QCoro::Task<std::optional<bool>> editObjednavka(std::optional<Objednavka> objednavka,
                                                    Karta karta) override;

private:
    std::function<Pages*()> m_pages;
    QPointer<AppCubit> m_cubit;
};

} // namespace ui
