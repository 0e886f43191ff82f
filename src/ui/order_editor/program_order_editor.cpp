/*
 * Gathers everything the editor's page needs, then shows the page and waits for it to close.
 * openObjednavka runs its checks in a fixed order: a card for a new order, a stored order still
 * matching its list entry, at least one enabled wholesaler, at least one enabled catalogue. Only
 * then does it read the options and load or build the order. Each failure ends with nothing,
 * mostly after a message bar through the holder. ProgramOrderEditor awaits those args, pushes the
 * page on the pages it is given and turns the popped value into true, false or nothing.
 */
#include "ui/order_editor/program_order_editor.h"

#include "app/app_cubit.h"
#include "core/db/db.h"
#include "core/misc/clock.h"
#include "ui/navigation/pages.h"
#include "ui/theme/ui_log.h"

namespace ui {

namespace {

const QString kNoVelkoobchod = QStringLiteral(
    u"Žádné aktivní velkoobchody. Přidejte Velkoobchod z menu (vpravo nahoře) > Upravit velkoobchody.");
const QString kNoTO = QStringLiteral(u"Žádné Transferové objednávky.");
const QString kCheckUpdates = QStringLiteral(u"Zkontrolovat aktualizace?");
const QString kChanged = QStringLiteral(u"Objednávka byla mezitím potvrzena, stornována nebo odstraněna. "
                                        u"Seznam objednávek je obnoven.");

// Whether a listed order is still stored as the list shows it: a list may be older than the database.
QCoro::Task<bool> storedAsListed(const Objednavka& objednavka) {
    // The query asks for this single id.
    auto read = DB::getObjednavky({.ids = QList<qint64>{objednavka.id_objed()}});
    const QList<Objednavka> stored = co_await std::move(read);
    // A vanished order, or one whose stav changed since the list was read (confirmed or cancelled
    // meanwhile), fails the check.
    co_return !stored.isEmpty() && stored.constFirst().stav() == objednavka.stav();
}

QCoro::Task<std::optional<QString>> option(QString key) {
    auto read = DB::getOption(std::move(key));
    co_return co_await std::move(read);
}

} // namespace

QCoro::Task<std::optional<EditObjednavkaArgs>> openObjednavka(std::optional<Objednavka> objednavka,
                                                              Karta karta, QPointer<AppCubit> cubit) {
    // With no order given, a card id of -1 leaves nothing to build a new order for.
    if (!objednavka && karta.id_karty() == -1) {
        qCWarning(lcUi, "editObjednavka: a new order needs a card");
        co_return std::nullopt;
    }
    // An unsaved order (id -1) has no stored copy, so the check is skipped.
    if (objednavka && objednavka->id_objed() != -1) {
        auto check = storedAsListed(*objednavka);
        if (!co_await std::move(check)) {
            if (cubit)
                cubit->errSnack(kChanged);
            co_return std::nullopt;
        }
    }
    auto readVos = DB::getVOs(db::VOsQuery{.enabledOnly = true});
    QList<Velkoobchod> velkoobchody = co_await std::move(readVos);
    if (velkoobchody.isEmpty()) {
        if (cubit)
            cubit->errSnack(kNoVelkoobchod);
        co_return std::nullopt;
    }
    auto readTos = DB::getEnabledTOs();
    QList<TObjed> tos = co_await std::move(readTos);
    if (tos.isEmpty()) {
        if (cubit) {
            // The message bar's action holds a guarded pointer, so a tap after the holder is gone
            // does nothing.
            const QPointer<AppCubit> checking = cubit;
            cubit->errSnack(
                kNoTO,
                [checking] {
                    if (checking)
                        checking->startCheckVersions();
                },
                kCheckUpdates);
        }
        co_return std::nullopt;
    }
    // Absent or unreadable option texts fall back to the defaults in editorOptionsOf.
    auto minSleva = option(QStringLiteral("MinSleva"));
    const std::optional<QString> minText = co_await std::move(minSleva);
    auto maxSleva = option(QStringLiteral("MaxSleva"));
    const std::optional<QString> maxText = co_await std::move(maxSleva);
    auto historySize = option(QStringLiteral("HistorySize"));
    const std::optional<QString> historyText = co_await std::move(historySize);

    EditObjednavkaArgs args;
    args.options = editorOptionsOf(minText, maxText, historyText);
    // The date is fixed at opening; the delivery-date question and tile compare against this day
    // for as long as the page stays open.
    args.today = misc::now().date();
    if (objednavka) {
        // A stored order is loaded in full, and this loaded copy is the base the change test
        // compares against.
        auto load = DB::loadFullObjed(std::move(*objednavka));
        args.objednavka = co_await std::move(load);
    } else {
        auto username = option(QStringLiteral("Username"));
        const std::optional<QString> obchZastupce = co_await std::move(username);
        args.objednavka =
            newObjednavka(karta, tos.constFirst(), velkoobchody.constFirst(), obchZastupce, misc::time());
    }
    args.velkoobchody = std::move(velkoobchody);
    args.tos = std::move(tos);
    // Without a holder, the view settings keep the struct's defaults.
    if (cubit) {
        const AppState& state = cubit->state();
        args.katSortByTo = state.katSortByTo;
        args.vyrSort = state.vyrSort;
        args.listStyle = state.listStyle;
        args.objedLayout = state.objedLayout;
    }
    co_return args;
}

ProgramOrderEditor::ProgramOrderEditor(std::function<Pages*()> pages, AppCubit* cubit)
    : m_pages(std::move(pages))
    , m_cubit(cubit) {}

QCoro::Task<std::optional<bool>> ProgramOrderEditor::editObjednavka(std::optional<Objednavka> objednavka,
                                                                    Karta karta) {
    // Copied before the first suspension, so the later steps use this local copy rather than the
    // object's member.
    const std::function<Pages*()> pagesOf = m_pages;
    auto open = openObjednavka(std::move(objednavka), std::move(karta), m_cubit);
    const std::optional<EditObjednavkaArgs> args = co_await std::move(open);
    if (!args)
        co_return std::nullopt;
    // The pages are asked for only once the args are ready; a provider that gives null opens
    // nothing.
    Pages* pages = pagesOf ? pagesOf() : nullptr;
    if (!pages) {
        qCWarning(lcUi, "editObjednavka: no pages to open the editor on");
        co_return std::nullopt;
    }
    auto push = pages->push(route::objednavka, editObjednavkaArgs(*args));
    // This waits until the page is popped, possibly much later.
    const std::optional<QVariant> popped = co_await std::move(push);
    const std::optional<bool> result = editObjednavkaResultOf(popped);
    qCDebug(lcUi).noquote() << "editObjednavka returned with"
                            << (result ? (*result ? QStringLiteral("true") : QStringLiteral("false"))
                                       : QStringLiteral("null"));
    co_return result;
}

} // namespace ui
