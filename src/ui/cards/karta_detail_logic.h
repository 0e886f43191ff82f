#pragma once

#include "core/data_models/karta.h"
#include "core/data_models/objednavka.h"
#include "core/data_models/poznamka.h"
#include "ui/cards/details_grid.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppCubit;
class AppShell;

namespace ui {

class Dialogs;
class Pages;
class TextMeasurer;

// The customer card behind KartaDetail.qml, as a page and embedded beside the card list: the card
// (taken once, then replaced only by its reloads), its details, its orders and reminders with their
// loading, and every action of the card, its orders and its reminders. Reloads after each change;
// embedded, each such reload also reloads the home panels, whose new data revision reloads the card.
class KartaDetailLogic : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // In: the Karta to show (read once, when the element is complete).
    Q_PROPERTY(QVariant karta READ kartaValue WRITE setKartaValue NOTIFY kartaChanged)
    Q_PROPERTY(bool embedded READ embedded WRITE setEmbedded NOTIFY embeddedChanged)
    Q_PROPERTY(QString jmeno READ jmeno NOTIFY kartaChanged)
    // [{key, icon, text, tooltip, tappable, natural}]: the grid lines, then the long lines.
    Q_PROPERTY(QVariantList gridLines READ gridLines NOTIFY kartaChanged)
    Q_PROPERTY(QVariantList longLines READ longLines NOTIFY kartaChanged)
    Q_PROPERTY(bool objednavkyLoaded READ objednavkyLoaded NOTIFY objednavkyChanged)
    // [{id, stav, title, subtitle, cena, sleva, cells}]
    Q_PROPERTY(QVariantList objednavky READ objednavky NOTIFY objednavkyChanged)
    Q_PROPERTY(bool poznamkyLoaded READ poznamkyLoaded NOTIFY poznamkyChanged)
    // [{id, stav, title, text, date}]
    Q_PROPERTY(QVariantList poznamky READ poznamky NOTIFY poznamkyChanged)
    // Some loaded order is confirmed.
    Q_PROPERTY(bool historieEnabled READ historieEnabled NOTIFY objednavkyChanged)
    // The card was deleted on another device: nothing may write it back.
    Q_PROPERTY(bool gone READ gone NOTIFY goneChanged)

public:
    explicit KartaDetailLogic(QObject* parent = nullptr);

    QVariant kartaValue() const { return QVariant::fromValue(m_karta); }
    void setKartaValue(const QVariant& value);
    const Karta& karta() const { return m_karta; }
    bool embedded() const { return m_embedded; }
    void setEmbedded(bool on);
    QString jmeno() const { return m_karta.jmeno(); }
    QVariantList gridLines() const;
    QVariantList longLines() const;
    const QList<DetailLine>& detailLines() const { return m_lines; }
    bool objednavkyLoaded() const { return m_objednavky.has_value(); }
    QVariantList objednavky() const { return m_objednavkyRows; }
    const std::optional<QList<Objednavka>>& objednavkyList() const { return m_objednavky; }
    bool poznamkyLoaded() const { return m_poznamky.has_value(); }
    QVariantList poznamky() const { return m_poznamkyRows; }
    const std::optional<QList<Poznamka>>& poznamkyList() const { return m_poznamky; }
    bool historieEnabled() const;
    bool gone() const { return m_gone; }

    // The grid of these grid lines `width` wide: {columns, columnWidth, boxWidths}.
    Q_INVOKABLE QVariantMap gridLayout(double width, const QVariantList& lines) const;
    // The fitted columns of the order table `width` wide, and of the reminder table.
    Q_INVOKABLE QVariantList objedColumns(double width) const;
    Q_INVOKABLE QVariantList poznColumns() const;
    Q_INVOKABLE double swipeFraction(int actions) const;
    Q_INVOKABLE QString firstObjedTour(bool table) const;
    Q_INVOKABLE QString firstPoznTour(bool table) const;
    // The keys of the card's tour with tab `tab` open: the page's own bar and edit button unless
    // embedded, the tabs, the list, its first item when there is one, then the three actions.
    Q_INVOKABLE QStringList tourSteps(int tab) const;

    // The actions QML starts; each spawns its flow.
    Q_INVOKABLE void openLink(const QString& key);
    Q_INVOKABLE void newObjed();
    Q_INVOKABLE void newPozn();
    Q_INVOKABLE void openHistorie();
    Q_INVOKABLE void editKarta();
    Q_INVOKABLE void openObjed(int index);
    Q_INVOKABLE void deleteObjed(int index);
    Q_INVOKABLE void stornoObjed(int index);
    Q_INVOKABLE void editPozn(int index);
    Q_INVOKABLE void setPoznStav(int index, int stav);
    Q_INVOKABLE void deletePozn(int index);

    // Stand-ins for tests; the engine's when none is set.
    void setDialogs(Dialogs* dialogs) { m_dialogs = dialogs; }
    void setPages(Pages* pages) { m_pages = pages; }
    void setCubit(AppCubit* cubit);
    void setShell(AppShell* shell) { m_shell = shell; }
    void setMeasurer(const TextMeasurer* measurer) { m_measurer = measurer; }

    void classBegin() override {}
    void componentComplete() override;
    // Takes the card and starts loading its lists; what componentComplete does.
    void start();

    // The flows, awaited by tests.
    QCoro::Task<void> refreshState();
    QCoro::Task<void> refreshObjed();
    QCoro::Task<void> refreshPozn();
    QCoro::Task<void> refreshKarta();
    QCoro::Task<void> refreshFromSync();
    QCoro::Task<void> newObjedFlow();
    QCoro::Task<void> editPoznamkaAndRefresh(Poznamka poznamka, QString route);
    QCoro::Task<void> openHistorieFlow();
    QCoro::Task<void> openEditKarta();
    QCoro::Task<void> openObjedFlow(Objednavka order);
    QCoro::Task<void> deleteObjedFlow(Objednavka order);
    QCoro::Task<void> stornoObjedFlow(Objednavka order);
    QCoro::Task<void> setPoznStavFlow(Poznamka poznamka, qint64 stav);
    QCoro::Task<void> deletePoznFlow(Poznamka poznamka);

signals:
    void kartaChanged();
    void embeddedChanged();
    void objednavkyChanged();
    void poznamkyChanged();
    void goneChanged();
    // The card was deleted from its editor on the page form: the page goes.
    void closeRequested();

private:
    void applyKarta(Karta karta);
    void applyObjednavky(QList<Objednavka> orders);
    void applyPoznamky(QList<Poznamka> poznamky);
    void setGone(bool gone);
    void reloadListIfEmbedded();
    std::optional<Objednavka> objednavkaAt(int index) const;
    std::optional<Poznamka> poznamkaAt(int index) const;
    Dialogs* dialogs() const;
    Pages* pages() const;
    AppShell* shell() const;
    const TextMeasurer& measurer() const;

    Karta m_karta;
    bool m_started = false;
    bool m_embedded = false;
    bool m_gone = false;
    QList<DetailLine> m_lines;
    std::optional<QList<Objednavka>> m_objednavky;
    QVariantList m_objednavkyRows;
    std::optional<QList<Poznamka>> m_poznamky;
    QVariantList m_poznamkyRows;

    QPointer<AppCubit> m_cubit;
    Dialogs* m_dialogs = nullptr;
    Pages* m_pages = nullptr;
    AppShell* m_shell = nullptr;
    const TextMeasurer* m_measurer = nullptr;
};

} // namespace ui
