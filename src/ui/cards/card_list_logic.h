#pragma once

#include "core/data_models/karta.h"
#include "ui/cards/card_list_rules.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class AppCubit;

namespace ui {

class Pages;

// The cards tab behind KartyTab.qml: the body case of the list, the card the wide layout's pane
// shows, the search on every keystroke, and the row's tap and quick buttons.
class CardListLogic : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(Body body READ body NOTIFY bodyChanged)
    Q_PROPERTY(QString tourText READ tourText NOTIFY bodyChanged)
    Q_PROPERTY(QString noMatchText READ noMatchText NOTIFY bodyChanged)
    // The selected card while it exists (a Karta), else null; its key, null for none.
    Q_PROPERTY(bool hasPane READ hasPane NOTIFY paneChanged)
    Q_PROPERTY(QVariant paneKarta READ paneKarta NOTIFY paneChanged)
    Q_PROPERTY(QVariant paneKartaId READ paneKartaIdValue NOTIFY paneChanged)
    // The search text the list opens with; known once the holder is found.
    Q_PROPERTY(QString initialQuery READ initialQuery NOTIFY initialQueryChanged)

public:
    enum Body { Loading, EmptyDatabase, NoMatch, NoMatchWithoutQuery, List };
    Q_ENUM(Body)

    explicit CardListLogic(QObject* parent = nullptr);

    Body body() const { return Body(int(m_body)); }
    QString tourText() const { return cardListTourText(m_body); }
    QString noMatchText() const;
    QVariant paneKarta() const { return m_paneKarta; }
    bool hasPane() const { return m_paneKartaId >= 0; }
    qint64 paneKartaId() const { return m_paneKartaId; }
    QVariant paneKartaIdValue() const { return hasPane() ? QVariant(m_paneKartaId) : QVariant(); }
    QString initialQuery() const { return m_initialQuery; }

    Q_INVOKABLE QString subtitle(const QVariant& lastObjed) const;
    Q_INVOKABLE QString firstTour(const QString& jmeno) const { return firstKartaTourText(jmeno); }

    // The search field's text changed.
    Q_INVOKABLE void search(const QString& text);
    // A tap on the row of that card: selects it (wide) or opens its page (narrow).
    Q_INVOKABLE void rowTapped(qint64 id, bool wide);
    Q_INVOKABLE void quickObjednavka(qint64 id);
    Q_INVOKABLE void quickPoznamka(qint64 id);

    void setCubit(AppCubit* cubit);
    void setPages(Pages* pages) { m_pages = pages; }

    void classBegin() override;
    void componentComplete() override;

    // The flows, awaited by tests; a card missing from the loaded cards starts nothing.
    QCoro::Task<void> openKartaPage(qint64 id);
    QCoro::Task<void> quickObjednavkaFlow(qint64 id);
    QCoro::Task<void> quickPoznamkaFlow(qint64 id);

    // The inconsistency of a visible list empty without a search text is journaled once per run.
    static void resetJournaledOnceForTests();

signals:
    void bodyChanged();
    void paneChanged();
    void initialQueryChanged();
    // Before a tour of the tab: the list jumps to its top.
    void scrollTopRequested();

private:
    void follow();
    std::optional<Karta> existingKarta(qint64 id) const;
    Pages* pages() const;

    QPointer<AppCubit> m_cubit;
    Pages* m_pages = nullptr;
    CardListBody m_body = CardListBody::Loading;
    QString m_query;
    QVariant m_paneKarta;
    qint64 m_paneKartaId = -1;
    QString m_initialQuery;
};

} // namespace ui
