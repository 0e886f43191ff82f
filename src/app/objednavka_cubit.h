#pragma once

#include "app/objednavka_state.h"
#include "app/objednavka_state_fields.h"
#include "app/view_settings.h"
#include "core/data_models/vyr_sort.h"

#include <QCoroTask>
#include <QObject>

#include <functional>

// The holder of the order editor's state, one per editor. Every change is applied to the state
// current at the moment of publishing, and a state equal to the current one is not published. The
// history load applies its result only while the holder is open and the order still has the catalogue
// the load was started for.
class ObjednavkaCubit : public QObject {
    Q_OBJECT

    // A property per field of OBJEDNAVKA_STATE_FIELDS that QML reads, with its own change signal.
    STATE_QML_PROPERTIES(OBJEDNAVKA_STATE_FIELDS)
    Q_PROPERTY(bool searchOnly READ searchOnly CONSTANT)
    Q_PROPERTY(razeni::VyrSort vyrSort READ vyrSort CONSTANT)
    Q_PROPERTY(vzhled::ListStyle listStyle READ listStyle CONSTANT)

public:
    // Publishes the initial state of the order, whose catalogue must have items; the editor starts the
    // history load right after.
    ObjednavkaCubit(Objednavka objednavka, qint64 historySize, bool katSortByTo, ListStyle listStyle,
                    VyrSort vyrSort, QObject* parent = nullptr);

    const ObjednavkaState& state() const { return m_state; }
    qint64 historySize() const { return m_historySize; }
    VyrSort vyrSort() const { return m_vyrSort; }
    ListStyle listStyle() const { return m_listStyle; }
    bool searchOnly() const { return m_state.searchOnly(); }

    // Publishes change(current state); a closed holder or an equal state publishes nothing.
    void update(const std::function<ObjednavkaState(const ObjednavkaState&)>& change);
    // Publishes nothing more; a history load still under way is dropped when it ends.
    void close();
    bool isClosed() const { return m_closed; }

    // The quantity of a product; 0 stays in the goods as an entry. The total follows.
    Q_INVOKABLE void changeZbozi(qint64 vyrId, qint64 mnozstvi);
    Q_INVOKABLE void changeSleva(qint64 sleva);
    Q_INVOKABLE void changePoznamka(const QString& poznamka);
    Q_INVOKABLE void changeDate(const QString& dateZavozu);
    void changeVO(const Velkoobchod& velkoobchod);
    // Another catalogue empties the goods, keeps the custom lines it offers room for, drops the history
    // and loads it again; the same catalogue changes nothing.
    void changeTO(const TObjed& to);
    // Replaces the custom product with the same id; the total follows a changed price.
    void changeOstatniVyrobek(const Vyrobek& vyrobek);
    // The categories matching the query; the query is kept as typed.
    Q_INVOKABLE void filterKategorieFor(const QString& query);

    // Loads the history of the order's card into its current catalogue.
    QCoro::Task<void> reloadHistorie();
    Q_INVOKABLE void startReloadHistorie();
    // The history (nullptr clears it) and the categories for the current query with it.
    void setHistorieData(app::HistoriePtr data);

    STATE_QML_GETTERS(OBJEDNAVKA_STATE_FIELDS)

signals:
    // A new state was published.
    void stateChanged();
    STATE_QML_SIGNALS(OBJEDNAVKA_STATE_FIELDS)

private:
    void emitState(ObjednavkaState next);
    void notifyFields(const ObjednavkaStateFields& changed);

    const qint64 m_historySize;
    const ListStyle m_listStyle;
    const VyrSort m_vyrSort;
    ObjednavkaState m_state;
    bool m_closed = false;
};
