/*
 * Computes and shows the yearly limit line for a catalogue that carries a value limit.
 * TOLimitInfo::of takes from the edited order its catalogue, delivery year, key and discounted
 * price. TOLimitInfoState keeps that info and, when the catalogue, year or key changes, loads the
 * stored limit and the year's sum in the background. toLimitLine then turns both into a text and
 * an exceeded flag, and a generation counter drops loads that newer info has overtaken.
 */
#include "app/to_limit.h"

#include "app/spawn.h"
#include "core/db/db.h"
#include "core/misc/dates.h"
#include "core/misc/money.h"
#include "core/misc/text.h"

namespace app {

bool isLimitedTO(const QString& jmeno) {
    return limitedTOs.contains(jmeno.trimmed());
}

// Each catalogue has its own option, and trimming here as in isLimitedTO makes " TO RDNX " and "TO
// RDNX" share one key.
QString toLimitOptionKey(const QString& jmeno) {
    return QStringLiteral("TOLimit-") + jmeno.trimmed();
}

QCoro::Task<qint64> getTOLimit(QString jmeno) {
    const std::optional<QString> stored = co_await DB::getOption(toLimitOptionKey(jmeno));
    co_return misc::parseInt(stored).value_or(0);
}

QCoro::Task<void> setTOLimit(QString jmeno, qint64 hundredths) {
    co_await DB::setOption(toLimitOptionKey(jmeno), QString::number(hundredths));
}

// The discount is a percentage applied with integer division, which truncates: a price of 12345
// with sleva 10 gives 12345 * 90 / 100 = 11110 hundredths.
TOLimitInfo TOLimitInfo::of(const Objednavka& order) {
    std::optional<int> year;
    if (const std::optional<QDateTime> date = misc::parseDate(order.date_zavozu()))
        year = date->date().year();
    return TOLimitInfo{.jmeno = order.to().jmeno(),
                       .year = year,
                       .idObjed = order.id_objed(),
                       .cena = order.cena() * (100 - order.sleva()) / 100};
}

std::optional<TOLimitLine> toLimitLine(const TOLimitInfo& info, const std::optional<TOLimitLoaded>& loaded) {
    if (!isLimitedTO(info.jmeno) || !info.year || !loaded || loaded->limit == 0)
        return std::nullopt;
    // The edited order's price is added to the sum of the year's other orders: limit 100000, sum
    // 70000 and cena 40000 leave -10000, shown as exceeded by 10000 hundredths.
    const qint64 remaining = loaded->limit - info.cena - loaded->sum;
    const QString year = QString::number(*info.year);
    if (remaining < 0)
        return TOLimitLine{QStringLiteral(u"Limit %1 překročen o %2 (limit %3)")
                               .arg(year, misc::fmtCenaNice(-remaining), misc::fmtCenaNice(loaded->limit)),
                           true};
    return TOLimitLine{QStringLiteral(u"Do limitu %1 zbývá %2 z %3")
                           .arg(year, misc::fmtCenaNice(remaining), misc::fmtCenaNice(loaded->limit)),
                       false};
}

void TOLimitInfoState::setInfo(TOLimitInfo info) {
    // The first call always loads; a price change alone keeps the loaded limit and sum and only
    // redraws.
    const bool reload = !m_started || info.jmeno != m_info.jmeno || info.year != m_info.year ||
                        info.idObjed != m_info.idObjed;
    m_info = std::move(info);
    if (reload) {
        m_started = true;
        m_loaded.reset();
        // Bumping the generation marks any load still running as stale. Without a limited
        // catalogue and a year nothing is loaded, so the line stays hidden.
        ++m_generation;
        if (isLimitedTO(m_info.jmeno) && m_info.year)
            spawn(load(this, m_info, m_generation), QStringLiteral("TOLimitInfo.load"));
    }
    emit changed();
}

QString TOLimitInfoState::text() const {
    const std::optional<TOLimitLine> shownLine = line();
    return shownLine ? shownLine->text : QString();
}

bool TOLimitInfoState::exceeded() const {
    const std::optional<TOLimitLine> shownLine = line();
    return shownLine && shownLine->exceeded;
}

QCoro::Task<void> TOLimitInfoState::load(QPointer<TOLimitInfoState> self, TOLimitInfo info,
                                         quint64 generation) {
    const qint64 limit = co_await getTOLimit(info.jmeno);
    // With no limit the line is hidden anyway, so the sum query is skipped.
    const qint64 sum = limit == 0 ? 0 : co_await DB::sumCenaTOYear(info.jmeno, *info.year, info.idObjed);
    if (!self || self->m_generation != generation)
        co_return; // gone, or another order was given meanwhile
    self->m_loaded = TOLimitLoaded{limit, sum};
    emit self->changed();
}

} // namespace app
