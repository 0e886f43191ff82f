#pragma once

#include "ui/history/vyrobky_table.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace ui {

// The order history of a card: loads its latest confirmed orders once and gives the table.
class HistorieLogic : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)

public:
    using QObject::QObject;

    bool loading() const { return m_loading; }
    QString title() const { return m_title; }
    QString subtitle() const { return historieSubtitle(m_loading, m_used); }
    bool empty() const { return m_rows.isEmpty(); }
    Q_INVOKABLE QVariantList columns(bool wide) const { return toVariant(historieTableHeader(wide)); }
    Q_INVOKABLE QVariantList cells(bool wide) const { return cellsToVariant(m_rows, wide); }

    // The page's arguments: "karta" (the card) and "historySize" (how many orders).
    Q_INVOKABLE void load(const QVariantMap& args);

signals:
    void changed();

private:
    QCoro::Task<void> doLoad(Karta karta, qsizetype count);

    bool m_loading = true;
    QString m_title = QStringLiteral("Historie: ");
    qsizetype m_used = 0;
    QList<VyrobkyTableRow> m_rows;
};

} // namespace ui
