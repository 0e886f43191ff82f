#pragma once

#include "core/data_models/karta.h"
#include "core/data_models/objednavka.h"

#include <QCoroTask>
#include <optional>

namespace ui {

// Opens the order editor, which checks, loads and builds the order before it pushes its page.
// Screens below the order editor (the card, the customer list, the send tab) open it through this
// interface; the order editor's feature installs the program's one, tests install fakes.
class OrderEditor {
public:
    virtual ~OrderEditor() = default;

    // An existing order, or a new one for `karta` when `objednavka` is absent. Ends with true when
    // the order was saved, false when the editor was closed by its own buttons without saving, and
    // nothing when it was left by going back or did not open.
    virtual QCoro::Task<std::optional<bool>> editObjednavka(std::optional<Objednavka> objednavka,
                                                            Karta karta) = 0;
};

// The installed editor; nullptr until one is installed. Main thread only.
OrderEditor* orderEditor();
void setOrderEditor(OrderEditor* editor);

} // namespace ui
