/*
 * Packs and unpacks what the editor's page is opened with and closes with. Stored option texts
 * become EditorOptions, a card and a catalogue become a fresh unsaved order, and
 * EditObjednavkaArgs travels inside the page's QVariantMap under one key. The page's popped value
 * is read back as a bool result or nothing.
 */
#include "ui/order_editor/editor_opening.h"

#include "core/misc/dates.h"
#include "core/misc/text.h"

namespace ui {

namespace {
// Writer and reader must share this key; a map without it opens no editor.
const QString kEditor = QStringLiteral("editor");
} // namespace

EditorOptions editorOptionsOf(const std::optional<QString>& minSleva, const std::optional<QString>& maxSleva,
                              const std::optional<QString>& historySize) {
    // Each field falls back to this default on its own, so a maxSleva of "abc" gives 40 while a
    // readable minSleva of "5" still gives 5.
    const EditorOptions defaults;
    return EditorOptions{.minSleva = misc::parseInt(minSleva).value_or(defaults.minSleva),
                         .maxSleva = misc::parseInt(maxSleva).value_or(defaults.maxSleva),
                         .historySize = misc::parseInt(historySize).value_or(defaults.historySize)};
}

Objednavka newObjednavka(const Karta& karta, const TObjed& to, const Velkoobchod& velkoobchod,
                         const std::optional<QString>& username, double nowSeconds) {
    // An id of -1 marks the order as unsaved; the title rules and the storage check before opening
    // both test for it. The delivery date is formatted from the same instant as the visit, so a
    // new order's delivery day is its visit day.
    return Objednavka(ObjednavkaFields{.id_objed = -1,
                                       .karta = karta,
                                       .to = to,
                                       .velkoobchod = velkoobchod,
                                       .zbozi = Zbozi(),
                                       .time_navstevy = nowSeconds,
                                       .date_zavozu = misc::fmtDbDate(misc::fromUnix1970(nowSeconds)),
                                       .obch_zastupce = username.value_or(QStringLiteral(u"Neurčeno")),
                                       .poznamka = QString(),
                                       .stav = 0,
                                       .sleva = 0,
                                       .cena = 0})
        .withOstatniFixedUp();
}

QVariantMap editObjednavkaArgs(const EditObjednavkaArgs& args) {
    return {{kEditor, QVariant::fromValue(args)}};
}

std::optional<EditObjednavkaArgs> editObjednavkaArgsOf(const QVariantMap& args) {
    // A missing key or a value of another type yields nothing rather than default-built args.
    const QVariant value = args.value(kEditor);
    if (!value.canConvert<EditObjednavkaArgs>())
        return std::nullopt;
    return value.value<EditObjednavkaArgs>();
}

std::optional<bool> editObjednavkaResultOf(const std::optional<QVariant>& popped) {
    // Only a real bool counts as a result; no pop, or a value of any other type, gives nothing,
    // not false.
    if (!popped || popped->typeId() != QMetaType::Bool)
        return std::nullopt;
    return popped->toBool();
}

} // namespace ui
