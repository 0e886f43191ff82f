/*
 * Holds the order editor's state and changes it along one path. Each change method passes update a
 * function from the old state to the new one, and emitState compares the two field by field. Only
 * when something differs does it store the new state, call notifyFields for the changed fields and
 * emit stateChanged. After close, every update is ignored. Changing the catalogue clears the goods
 * and history and starts reloadHistorie, which feeds the read history back through setHistorieData
 * unless the editor closed or the catalogue changed in the meantime.
 */
#include "app/objednavka_cubit.h"

#include "app/app_log.h"
#include "app/spawn.h"

#include <QPointer>
#include <QStringList>

#include <algorithm>
#include <memory>

namespace {

// This and the next two helpers only format values for the debug log.
QString listText(const QList<qint64>& ids) {
    QStringList parts;
    for (const qint64 id : ids)
        parts << QString::number(id);
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString goodsText(const std::optional<Zbozi>& zbozi) {
    if (!zbozi)
        return QStringLiteral("null");
    QStringList parts;
    for (const auto& [id, mnozstvi] : *zbozi)
        parts << QStringLiteral("%1: %2").arg(id).arg(mnozstvi);
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

QString ostatniText(const QList<Vyrobek>& ostatni) {
    QStringList parts;
    for (const Vyrobek& v : ostatni)
        parts << v.searchText();
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// The order's catalogue or its custom lines hold the product.
bool knows(const Objednavka& o, qint64 vyrId) {
    // Negative ids are the order's custom lines and are looked up among them; other ids must be in
    // the catalogue's product map.
    if (vyrId < 0)
        return o.ostatni() && std::any_of(o.ostatni()->cbegin(), o.ostatni()->cend(),
                                          [vyrId](const Vyrobek& v) { return v.id() == vyrId; });
    return o.to().vyrid2vyrobek() && o.to().vyrid2vyrobek()->contains(vyrId);
}

} // namespace

ObjednavkaCubit::ObjednavkaCubit(Objednavka objednavka, qint64 historySize, bool katSortByTo,
                                 ListStyle listStyle, VyrSort vyrSort, QObject* parent)
    : QObject(parent)
    , m_historySize(historySize)
    , m_listStyle(listStyle)
    , m_vyrSort(vyrSort)
    , m_state(ObjednavkaState::initial(std::move(objednavka), katSortByTo)) {
    // Only warns; the cubit is still built around a catalogue without items.
    if (!m_state.objednavka.to().polozky())
        qCWarning(app::lcApp) << "ObjednavkaCubit: catalogue" << m_state.objednavka.to().id_to()
                              << "has no items";
}

void ObjednavkaCubit::update(const std::function<ObjednavkaState(const ObjednavkaState&)>& change) {
    if (m_closed)
        return;
    // A change that returns an equal state emits nothing, so a rejected change simply returns s.
    emitState(change(m_state));
}

void ObjednavkaCubit::close() {
    m_closed = true;
}

void ObjednavkaCubit::emitState(ObjednavkaState next) {
    const ObjednavkaStateFields changed = changedFields(m_state, next);
    if (changed.none())
        return;
    // The state is stored before any signal, so handlers read the new values.
    m_state = std::move(next);
    notifyFields(changed);
    emit stateChanged();
}

STATE_DEFINE_NOTIFY_FIELDS(ObjednavkaCubit, ObjednavkaStateField, ObjednavkaStateFields,
                           OBJEDNAVKA_STATE_FIELDS)

void ObjednavkaCubit::changeZbozi(qint64 vyrId, qint64 mnozstvi) {
    app::guardEntry(QStringLiteral("changeZbozi"), [&] {
        update([&](const ObjednavkaState& s) {
            // An id that is neither in the catalogue nor among the custom lines leaves the state
            // as it was.
            if (!knows(s.objednavka, vyrId)) {
                qCWarning(app::lcApp) << "cubit: changeZbozi: no product" << vyrId;
                return s;
            }
            Zbozi zbozi = s.objednavka.zbozi().value_or(Zbozi());
            zbozi.insert(vyrId, mnozstvi);
            // The price is refreshed from the new goods.
            Objednavka next = s.objednavka.copyWith({.zbozi = zbozi}).withRefreshedCena();
            qCDebug(app::lcApp).noquote() << QStringLiteral("cubit: changeZbozi: %1 x %2: %3 -> %4")
                                                 .arg(vyrId)
                                                 .arg(mnozstvi)
                                                 .arg(goodsText(s.objednavka.zbozi()), goodsText(zbozi));
            return s.copyWith({.objednavka = std::move(next)});
        });
    });
}

void ObjednavkaCubit::changeSleva(qint64 sleva) {
    qCDebug(app::lcApp).noquote() << QStringLiteral("cubit: changeSleva: %1").arg(sleva);
    update([sleva](const ObjednavkaState& s) {
        return s.copyWith({.objednavka = s.objednavka.copyWith({.sleva = sleva})});
    });
}

void ObjednavkaCubit::changePoznamka(const QString& poznamka) {
    qCDebug(app::lcApp).noquote() << QStringLiteral("cubit: change poznamka: ") + poznamka;
    update([&poznamka](const ObjednavkaState& s) {
        return s.copyWith({.objednavka = s.objednavka.copyWith({.poznamka = poznamka})});
    });
}

void ObjednavkaCubit::changeVO(const Velkoobchod& velkoobchod) {
    qCDebug(app::lcApp).noquote() << QStringLiteral("cubit: new vo: ") + velkoobchod.jmeno();
    update([&velkoobchod](const ObjednavkaState& s) {
        return s.copyWith({.objednavka = s.objednavka.copyWith({.velkoobchod = velkoobchod})});
    });
}

void ObjednavkaCubit::changeDate(const QString& dateZavozu) {
    qCDebug(app::lcApp).noquote() << QStringLiteral("cubit: change date: ") + dateZavozu;
    update([&dateZavozu](const ObjednavkaState& s) {
        return s.copyWith({.objednavka = s.objednavka.copyWith({.date_zavozu = dateZavozu})});
    });
}

void ObjednavkaCubit::changeTO(const TObjed& to) {
    // Checked here as well as in update, so that a closed editor does not start a history reload.
    if (m_closed)
        return;
    if (to.id_to() == m_state.objednavka.to().id_to()) {
        qCDebug(app::lcApp).noquote()
            << QStringLiteral("cubit: new to: %1 == stejna jako predchozi, nop").arg(to.jmeno());
        return;
    }
    qCDebug(app::lcApp).noquote() << QStringLiteral("cubit: new to: %1 & mazu zbozi").arg(to.jmeno());
    update([&to](const ObjednavkaState& s) {
        QList<Vyrobek> ostatni = s.objednavka.ostatni().value_or(QList<Vyrobek>());
        // Keeps at most the new catalogue's ostatni_size custom lines; a negative size keeps none.
        ostatni = ostatni.mid(0, std::clamp<qint64>(to.ostatni_size(), 0, ostatni.size()));
        ObjednavkaState next = s.copyWith(
            {.objednavka = s.objednavka.copyWith({.to = to, .zbozi = Zbozi(), .ostatni = ostatni, .cena = 0}),
             .katIndex = std::make_shared<const app::KatIndex>(app::getSearchIndex(to)),
             .clearHistorieData = true});
        // The visible categories are recomputed for the last query without history, since the
        // history has just been cleared.
        next.visibleKategorie = next.visibleFor(next.lastQuery, false);
        return next;
    });
    // Started only after the state holds the new catalogue, which reloadHistorie reads.
    app::spawn(reloadHistorie(), QStringLiteral("ObjednavkaCubit.reloadHistorie"));
}

void ObjednavkaCubit::changeOstatniVyrobek(const Vyrobek& vyrobek) {
    update([&vyrobek](const ObjednavkaState& s) {
        const std::optional<QList<Vyrobek>>& ostatni = s.objednavka.ostatni();
        if (!ostatni)
            return s;
        const auto found = std::find_if(ostatni->cbegin(), ostatni->cend(),
                                        [&vyrobek](const Vyrobek& v) { return v.id() == vyrobek.id(); });
        if (found == ostatni->cend())
            return s;
        const qsizetype index = found - ostatni->cbegin();
        qCDebug(app::lcApp).noquote() << QStringLiteral("changeOstatniVyrobek: i=%1").arg(index);
        // Replacing a custom line with an equal one changes nothing; a changed line also refreshes
        // the price.
        if (*found == vyrobek) {
            qCDebug(app::lcApp) << "changeOstatniVyrobek: ==";
            return s;
        }
        QList<Vyrobek> changed = *ostatni;
        changed[index] = vyrobek;
        qCDebug(app::lcApp).noquote()
            << QStringLiteral("changeOstatniVyrobek: new ostatni = ") + ostatniText(changed);
        return s.copyWith(
            {.objednavka = s.objednavka.copyWith({.ostatni = std::move(changed)}).withRefreshedCena()});
    });
}

void ObjednavkaCubit::filterKategorieFor(const QString& query) {
    update([&query](const ObjednavkaState& s) {
        QList<qint64> visible = s.visibleFor(query, s.hasHistorie());
        qCDebug(app::lcApp).noquote()
            << QStringLiteral("cubit: filtering for '%1', found: %2").arg(query, listText(visible));
        // lastQuery is kept so that later catalogue and history changes filter with the same text.
        return s.copyWith({.visibleKategorie = std::move(visible), .lastQuery = query});
    });
}

QCoro::Task<void> ObjednavkaCubit::reloadHistorie() {
    // Taken before the await, because the cubit may be destroyed while the history is read.
    const QPointer<ObjednavkaCubit> alive(this);
    // The catalogue is copied so that its id can be compared after the await.
    const TObjed to = m_state.objednavka.to();
    auto load = app::loadHistorieData(to, m_historySize, m_state.objednavka.karta());
    std::optional<app::HistorieData> data = co_await std::move(load);
    // The editor may have closed, or the order moved to another catalogue, while this was read.
    if (!alive || m_closed || m_state.objednavka.to().id_to() != to.id_to())
        co_return;
    // When no product matches, a null pointer is passed, which clears the history.
    setHistorieData(data ? std::make_shared<const app::HistorieData>(std::move(*data)) : nullptr);
}

void ObjednavkaCubit::startReloadHistorie() {
    app::guardEntry(QStringLiteral("startReloadHistorie"), [this] {
        app::spawn(reloadHistorie(), QStringLiteral("ObjednavkaCubit.reloadHistorie"));
    });
}

void ObjednavkaCubit::setHistorieData(app::HistoriePtr data) {
    qCDebug(app::lcApp).noquote()
        << QStringLiteral("cubit: setHistorieData: %1 vyrobky").arg(data ? data->vyrid2vyrobek.size() : 0);
    update([&data](const ObjednavkaState& s) {
        // An empty history counts as none when choosing the visible categories.
        const bool hasHistory = data && !data->isEmpty();
        ObjednavkaState next = s.copyWith({.visibleKategorie = s.visibleFor(s.lastQuery, hasHistory),
                                           .historieData = data,
                                           .clearHistorieData = !data});
        return next;
    });
}
