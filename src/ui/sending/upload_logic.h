#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class AppCubit;

namespace ui {

// The send tab's C++: its columns and texts, opening an order in the editor, and the two sends of the
// holder. Follows the holder's unsent orders and view settings.
class UploadLogic : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Changes when the holder is found and whenever the unsent orders or the list style change: what
    // the columns depend on.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    Q_PROPERTY(bool preferTables READ preferTables NOTIFY revisionChanged)

public:
    explicit UploadLogic(QObject* parent = nullptr);
    ~UploadLogic() override;

    int revision() const { return m_revision; }
    bool preferTables() const;

    // The table columns for a list `availableWidth` wide.
    Q_INVOKABLE QVariantList columns(double availableWidth) const;
    Q_INVOKABLE bool showTable(double availableWidth, const QVariantList& cols) const;
    // The seven order cells after "#", the mark box and "Karta".
    Q_INVOKABLE QStringList cells(qint64 idObjed) const;
    // The tile's first line: the card name, a line break, "Závoz: " and the long delivery date.
    Q_INVOKABLE QString tileTitle(const QString& jmeno, const QString& dateZavozu) const;
    Q_INVOKABLE QString oznacenoText(int marked, int total) const;
    Q_INVOKABLE QString countSuffix(int marked) const;
    Q_INVOKABLE QString seznamHelp(bool empty) const;
    Q_INVOKABLE QString sendHelp(int marked) const;
    Q_INVOKABLE QString confirmHelp(int marked) const;

    // Opens the order in the order editor; the lists reload when it closes.
    Q_INVOKABLE void openObjed(qint64 idObjed);
    // "Odeslat" and "Potvrdit".
    Q_INVOKABLE void send();
    Q_INVOKABLE void confirm();

    void classBegin() override;
    void componentComplete() override;

signals:
    void revisionChanged();
    // The help tour asks for the top of the list.
    void scrollTopRequested();

private:
    // Follows the holder of the engine, once it is found.
    void attach();

    QPointer<AppCubit> m_cubit;
    int m_revision = 0;
};

} // namespace ui
