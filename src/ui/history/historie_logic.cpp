/*
 * Loads a card's order history for its page. load reads the card and the order count from the
 * page's arguments, sets the title at once and starts doLoad in the background. When the read
 * ends, doLoad fills the rows and the used count, clears loading and emits changed.
 */
#include "ui/history/historie_logic.h"

#include "app/historie_load.h"
#include "app/spawn.h"
#include "ui/navigation/page_scope.h"
#include "ui/theme/ui_log.h"

namespace ui {

void HistorieLogic::load(const QVariantMap& args) {
    app::guardEntry(QStringLiteral("HistorieLogic.load"), [&] {
        const QVariant karta = args.value(QStringLiteral("karta"));
        if (!karta.canConvert<Karta>()) {
            qCWarning(lcUi, "HistorieLogic: no card in the arguments");
            return;
        }
        const Karta k = karta.value<Karta>();
        m_title = QStringLiteral("Historie: ") + k.jmeno();
        emit changed();
        // "historySize" defaults to 10 when absent; a value that is not a number converts to 0.
        const qsizetype count = args.value(QStringLiteral("historySize"), 10).toLongLong();
        app::spawn(doLoad(k, count), QStringLiteral("HistorieLogic.load"));
    });
}

QCoro::Task<void> HistorieLogic::doLoad(Karta karta, qsizetype count) {
    const PageGuard guard(this);
    auto read = app::loadHistorie(std::move(karta), count);
    const Historie historie = co_await std::move(read);
    // The page may have gone while the read ran; then nothing is stored or emitted.
    if (!guard.alive())
        co_return;
    m_rows = vyrobkyRows(historie);
    m_used = historie.count();
    m_loading = false;
    emit changed();
}

} // namespace ui
