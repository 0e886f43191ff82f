#pragma once

#include "core/data_models/karta.h"

#include <QString>

namespace ui {

// The card editor's edits: the card as it was opened, the nine texts as they stand and the report
// switch. Nothing is written until the card to save is taken.
struct KartaEdit {
    Karta opened;
    Karta::TextFields texts;
    bool vykaz = false;

    static KartaEdit of(const Karta& karta);

    bool isNew() const { return opened.id_karty() == -1; }
    bool openedVykaz() const { return opened.flags().has(KartaFlags::Vykaz); }
    // A text changed and changed back counts as unchanged.
    bool userChangedStuff() const;
    // Only an empty name is refused; a name of blanks is a name.
    bool nazevEmpty() const { return texts.value(QStringLiteral("jmeno")).isEmpty(); }
    // The card "Uložit" stores: the texts exactly as typed, the report bit set to the switch (the
    // other bits kept), edited at `now`.
    Karta toSave(double now) const;
};

} // namespace ui
