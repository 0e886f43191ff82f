#pragma once

#include "core/remote/xml_rpc_value.h"
#include "ui/history/vyrobky_table.h"
#include "ui/navigation/souhrn_args.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace ui {

// The goods summary of one month, wholesaler and catalogue: loads the orders the opener named, gives
// the table and sends the summary.
class SouhrnLogic : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString voJmeno READ voJmeno NOTIFY changed)
    Q_PROPERTY(QString toJmeno READ toJmeno NOTIFY changed)
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)

public:
    using QObject::QObject;

    bool loading() const { return !m_souhrn; }
    QString title() const { return m_args.title; }
    QString voJmeno() const { return m_args.voJmeno; }
    QString toJmeno() const { return m_args.toJmeno; }
    bool sending() const { return m_sending; }
    Q_INVOKABLE QVariantList columns(bool wide) const { return toVariant(historieTableHeader(wide)); }
    Q_INVOKABLE QVariantList cells(bool wide) const { return cellsToVariant(m_rows, wide); }

    // The page's arguments (souhrn_args.h).
    Q_INVOKABLE void load(const QVariantMap& args);
    // "Odeslat Souhrn": sends the summary; a press while it is being sent does nothing.
    Q_INVOKABLE void send();

signals:
    void changed();
    void sendingChanged();

private:
    QCoro::Task<void> doLoad(SouhrnArgs args);
    QCoro::Task<void> doSend(remote::XmlRpcValue rows);

    SouhrnArgs m_args;
    std::optional<Souhrn> m_souhrn;
    QList<VyrobkyTableRow> m_rows;
    bool m_sending = false;
};

} // namespace ui
