/*
 * Backs the send tab's QML page. attach() finds the state holder and bumps a revision each time
 * the holder's orders or list style change, so bindings that read revision re-read columns and
 * preferTables. The texts and column rules come from ui::upload. openObjed runs the order editor
 * in a spawned coroutine that reloads lists afterwards, while send and confirm only start the
 * holder's actions on the selected orders.
 */
#include "ui/sending/upload_logic.h"

#include "app/app_cubit.h"
#include "app/spawn.h"
#include "core/misc/dates.h"
#include "ui/navigation/order_editor.h"
#include "ui/sending/upload_rules.h"
#include "ui/state/app_cubit_qml.h"
#include "ui/table/karta_table_qml.h"
#include "ui/table/objed_table.h"
#include "ui/text/font_measurer.h"
#include "ui/theme/ui_log.h"

namespace ui {

namespace {

// The key under which this page's scroll-to-top callback is registered with the holder, and
// cleared again in the destructor.
constexpr int kTab = 2;

// Returns a copy of the first order with that id, or nothing when no order matches.
std::optional<Objednavka> findObjednavka(const AppState& state, qint64 idObjed) {
    for (const Objednavka& o : state.objednavky)
        if (o.id_objed() == idObjed)
            return o;
    return std::nullopt;
}

QCoro::Task<void> editAndReload(QPointer<AppCubit> cubit, Objednavka objednavka) {
    OrderEditor* editor = orderEditor();
    if (!editor) {
        qCWarning(lcUi, "UploadLogic.openObjed: no order editor");
        co_return;
    }
    // The card is read before the order is moved into the call, so it never comes from a
    // moved-from object.
    const Karta karta = objednavka.karta();
    auto edit = editor->editObjednavka(std::move(objednavka), karta);
    const std::optional<bool> saved = co_await std::move(edit);
    // The holder can be destroyed while the editor is awaited; in that case nothing reloads.
    if (!cubit)
        co_return;
    // A saved order also reaches every shown card, which would otherwise offer the old one.
    if (saved == true) {
        app::spawn(cubit->reloadPanely(), QStringLiteral("UploadLogic.reloadPanely"));
        co_return;
    }
    // An edit that was not saved (false or no value) reloads only the statement and the unsent
    // list.
    cubit->startReloadVypis();
    cubit->startReloadUnsent();
}

} // namespace

UploadLogic::UploadLogic(QObject* parent)
    : QObject(parent) {}

// Drops the callback registered under kTab, so the holder no longer keeps one for a page that is
// gone.
UploadLogic::~UploadLogic() {
    if (m_cubit)
        m_cubit->regScroller(kTab, {});
}

void UploadLogic::classBegin() {
    // Before the page's bindings choose the table or the tiles and their columns.
    attach();
}

// Tries again when classBegin found no holder, and only a second miss is logged. attach returns
// before connecting anything when no holder is found, so a retry never doubles the connections.
void UploadLogic::componentComplete() {
    if (!m_cubit)
        attach();
    if (!m_cubit)
        qCWarning(lcUi, "UploadLogic: no AppCubit");
}

void UploadLogic::attach() {
    m_cubit = appCubitOf(this);
    if (!m_cubit)
        return;
    const auto bump = [this] {
        ++m_revision;
        emit revisionChanged();
    };
    connect(m_cubit, &AppCubit::objednavkyChanged, this, bump);
    connect(m_cubit, &AppCubit::listStyleChanged, this, bump);
    const QPointer<UploadLogic> self(this);
    m_cubit->regScroller(kTab, [self] {
        if (self)
            emit self->scrollTopRequested();
    });
    // Whatever read the columns before this read them without the orders and the list style.
    bump();
}

bool UploadLogic::preferTables() const {
    return m_cubit && m_cubit->state().listStyle == vzhled::ListStyle::tabulka;
}

QVariantList UploadLogic::columns(double availableWidth) const {
    if (!m_cubit)
        return {};
    return kartaColsToVariant(upload::columns(fontMeasurer(), m_cubit->state().objednavky, availableWidth));
}

bool UploadLogic::showTable(double availableWidth, const QVariantList& cols) const {
    return upload::showTable(preferTables(), availableWidth, kartaColsFromVariant(cols));
}

QStringList UploadLogic::cells(qint64 idObjed) const {
    if (!m_cubit)
        return {};
    // An id that is no longer among the holder's orders gives an empty list rather than stale
    // cells.
    const std::optional<Objednavka> o = findObjednavka(m_cubit->state(), idObjed);
    return o ? objedTableCells(*o) : QStringList();
}

QString UploadLogic::tileTitle(const QString& jmeno, const QString& dateZavozu) const {
    // When the date cannot be formatted, the title ends right after "Závoz: ".
    return jmeno + QStringLiteral("\nZávoz: ") +
           misc::fmtCsLongDate(misc::parseDate(dateZavozu)).value_or(QString());
}

QString UploadLogic::oznacenoText(int marked, int total) const {
    return upload::oznacenoText(marked, total);
}

QString UploadLogic::countSuffix(int marked) const {
    return upload::countSuffix(marked);
}

QString UploadLogic::seznamHelp(bool empty) const {
    return upload::seznamHelp(empty);
}

QString UploadLogic::sendHelp(int marked) const {
    return upload::sendHelp(marked);
}

QString UploadLogic::confirmHelp(int marked) const {
    return upload::confirmHelp(marked);
}

void UploadLogic::openObjed(qint64 idObjed) {
    app::guardEntry(QStringLiteral("UploadLogic.openObjed"), [&] {
        if (!m_cubit)
            return;
        // The order is copied out of the state, so the coroutine edits its own copy. An unknown id
        // opens nothing.
        std::optional<Objednavka> o = findObjednavka(m_cubit->state(), idObjed);
        if (!o)
            return;
        app::spawn(editAndReload(m_cubit, std::move(*o)), QStringLiteral("UploadLogic.openObjed"));
    });
}

void UploadLogic::send() {
    if (m_cubit)
        m_cubit->startSendSelectedObjeds();
}

void UploadLogic::confirm() {
    if (m_cubit) {
        qCDebug(lcUi).noquote()
            << QStringLiteral("confirm %1 marked").arg(m_cubit->state().objednavkySelectedIds.size());
        m_cubit->startConfirmSelectedObjeds();
    }
}

} // namespace ui
