/*
 * Runs the report page's month change and goods-summary flows and formats two pieces of text for
 * them. changeVykazDate reads the earliest and latest order dates around the current report date
 * and turns them into picker bounds through vykazPickerRange. It then shows the month-year picker
 * and, on a pick, writes that month's first day into the cubit and awaits the statement reload.
 * openSouhrn narrows the statement's orders to one wholesaler and then to one catalogue, asking
 * through pickSelDialog only when there is more than one, and pushes the summary route with that
 * catalogue's order ids. After their awaits the coroutines stop quietly when the cubit (a
 * QPointer) or the screen (StillShown) is gone.
 */
#include "ui/report/vykaz_actions.h"

#include "app/app_cubit.h"
#include "core/db/db.h"
#include "core/misc/dates.h"
#include "ui/dialogs/month_year_picker.h"
#include "ui/navigation/pages.h"
#include "ui/navigation/souhrn_args.h"
#include "ui/theme/ui_log.h"

namespace ui {

VykazPickerRange vykazPickerRange(const QString& earliest, const QString& latest, const QDateTime& current) {
    // Worked example: an earliest date of 1 March 2024 becomes 29 February 2024, so the picker's
    // first month is February.
    const QDateTime first = misc::parseDate(earliest).value_or(current).addSecs(-86400);
    const QDateTime last = misc::parseDate(latest).value_or(current);
    return {first, last};
}

QCoro::Task<void> changeVykazDate(AppCubit& cubit, Dialogs& dialogs, StillShown shown) {
    // The cubit can be destroyed while the coroutine is suspended; the QPointer then reads null,
    // so it is checked after an await before the cubit is touched again.
    const QPointer<AppCubit> alive(&cubit);
    const QDateTime current = cubit.state().vykazDate;
    // The read is keyed by the report date in database format and yields the earliest and latest
    // date strings as a pair.
    auto read = DB::objednavkaRange(misc::fmtDbDate(current));
    const auto [earliest, latest] = co_await std::move(read);
    // If the page closed during the read, no picker opens.
    if (!alive || !shown())
        co_return;
    const VykazPickerRange range = vykazPickerRange(earliest, latest, current);
    auto pick = showMonthYearPicker(dialogs, range.first.date(), current.date(), range.last.date());
    // A cancelled picker yields no value, and the report date stays as it was.
    const std::optional<QDate> picked = co_await std::move(pick);
    if (!picked || !alive)
        co_return;
    qCDebug(lcUi).noquote() << QStringLiteral("VykazPage.changeDate: ") + picked->toString(Qt::ISODate);
    // Only the picked year and month are kept; the day is forced to 1 at midnight, so the report
    // date always marks the start of a month.
    cubit.setVykazDate(QDateTime(QDate(picked->year(), picked->month(), 1), QTime(0, 0)));
    // The reload is awaited, so the flow ends only after the new month's statement has loaded.
    auto reload = cubit.reloadVypis();
    co_await std::move(reload);
}

// Worked example: 0, and anything from 5 up such as 11, takes "objednávek".
QString objednavkyCount(qsizetype count) {
    const QString word = count == 1                 ? QStringLiteral("objednávka")
                         : count >= 2 && count <= 4 ? QStringLiteral("objednávky")
                                                    : QStringLiteral("objednávek");
    return QString::number(count) + u' ' + word;
}

QString souhrnTitleSuffix(const QDateTime& vykazDate) {
    return QStringLiteral(" z ") + misc::fmtCsMonthDate(vykazDate);
}

QCoro::Task<void> openSouhrn(Dialogs& dialogs, Pages& pages, Vypis vypis, QDateTime vykazDate,
                             StillShown shown) {
    // With no wholesalers nothing opens; a single wholesaler is taken without a dialog.
    const QList<Velkoobchod> velkoobchody = vypis.velkoobchody();
    if (velkoobchody.isEmpty())
        co_return;
    Velkoobchod vo = velkoobchody.first();
    if (velkoobchody.size() > 1) {
        QStringList names;
        for (const Velkoobchod& v : velkoobchody)
            names.push_back(v.jmeno().trimmed());
        qCDebug(lcUi).noquote() << QStringLiteral("VykazPage.showSouhrn: ") +
                                       names.join(QStringLiteral(", "));
        auto pick = pickSelDialog(dialogs, names, {}, QStringLiteral("shopping_cart"),
                                  QStringLiteral("Vyberte VO pro souhrn:"), QStringLiteral("Zrušit"));
        const std::optional<int> index = co_await std::move(pick);
        if (!index || !shown())
            co_return;
        // The picked index maps straight onto velkoobchody, because names was built from it in the
        // same order.
        vo = velkoobchody.at(*index);
    }
    qCDebug(lcUi).noquote() << QStringLiteral("selected ") + vo.jmeno();

    // The catalogues of the wholesaler's orders, in the order first met, with their orders.
    QStringList catalogues;
    // The lists are parallel: ids[at] holds the order ids of catalogues[at]. Worked example:
    // orders of catalogues A, B, A (ids 1, 2, 3) give [A, B] and [[1, 3], [2]].
    QList<QList<qint64>> ids;
    for (const Objednavka& o : vypis.orders()) {
        if (!(o.velkoobchod() == vo))
            continue;
        qsizetype at = catalogues.indexOf(o.to().jmeno());
        if (at < 0) {
            at = catalogues.size();
            catalogues.push_back(o.to().jmeno());
            ids.push_back({});
        }
        ids[at].push_back(o.id_objed());
    }
    // If the chosen wholesaler has no orders in the statement, no page opens.
    if (catalogues.isEmpty())
        co_return;
    qsizetype chosen = 0;
    if (catalogues.size() > 1) {
        QStringList titles;
        QStringList subtitles;
        for (qsizetype i = 0; i < catalogues.size(); ++i) {
            titles.push_back(catalogues[i].trimmed());
            // Each catalogue's subtitle is its order count, e.g. "2 objednávky".
            subtitles.push_back(objednavkyCount(ids[i].size()));
        }
        auto pick = pickSelDialog(dialogs, titles, subtitles, QStringLiteral("list"),
                                  QStringLiteral("Vyberte TO pro souhrn:"), QStringLiteral("Zrušit"));
        const std::optional<int> index = co_await std::move(pick);
        if (!index || !shown())
            co_return;
        chosen = *index;
    }
    // Only the chosen catalogue's order ids go to the summary; year and month come from the report
    // date.
    QVariantMap args = souhrnArgs({.title = QStringLiteral("Souhrn zboží") + souhrnTitleSuffix(vykazDate),
                                   .year = vykazDate.date().year(),
                                   .month = vykazDate.date().month(),
                                   .voJmeno = vo.jmeno(),
                                   .toJmeno = catalogues[chosen],
                                   .ids = ids[chosen]});
    auto push = pages.push(route::souhrn, std::move(args));
    co_await std::move(push);
}

} // namespace ui
