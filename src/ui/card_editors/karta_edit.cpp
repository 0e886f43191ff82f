/*
 * Builds a KartaEdit from a card, compares its texts and report switch with the opened card, and
 * turns them back into a card that keeps the opened id and other flag bits.
 */
#include "ui/card_editors/karta_edit.h"

namespace ui {

KartaEdit KartaEdit::of(const Karta& karta) {
    KartaEdit edit{karta, karta.textFields(), karta.flags().has(KartaFlags::Vykaz)};
    return edit;
}

bool KartaEdit::userChangedStuff() const {
    return texts != opened.textFields() || vykaz != openedVykaz();
}

Karta KartaEdit::toSave(double now) const {
    return Karta::fromTextFields(opened.id_karty(), opened.flags().withBitSetTo(KartaFlags::Vykaz, vykaz),
                                 texts, now);
}

} // namespace ui
