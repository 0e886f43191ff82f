#pragma once

#include "core/data_models/vypis.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppCubit;

namespace ui {

class Dialogs;
class Pages;
class TextMeasurer;

// The report tab's behaviour, for VykazPage.qml: the statement's weeks and tables for the width
// available, the month change, the report's sending and the goods summary. Each action ignores a
// second press while the first runs.
class VykazLogic : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int revision READ revision NOTIFY vypisChanged)
    Q_PROPERTY(bool hasVypis READ hasVypis NOTIFY vypisChanged)
    Q_PROPERTY(QVariantList weeks READ weeks NOTIFY vypisChanged)
    Q_PROPERTY(bool canSouhrn READ canSouhrn NOTIFY vypisChanged)
    Q_PROPERTY(QString tabsBarHelp READ tabsBarHelp NOTIFY vypisChanged)
    Q_PROPERTY(QString souhrnHelp READ souhrnHelp NOTIFY vypisChanged)
    Q_PROPERTY(bool changingDate READ changingDate NOTIFY busyChanged)
    Q_PROPERTY(bool sending READ sending NOTIFY busyChanged)
    Q_PROPERTY(bool openingSouhrn READ openingSouhrn NOTIFY busyChanged)

public:
    explicit VykazLogic(QObject* parent = nullptr);

    // Counts the statements shown; the tables' bindings pass it so that they follow the statement.
    int revision() const { return m_revision; }
    bool hasVypis() const { return m_vypis.has_value(); }
    QVariantList weeks() const;
    bool canSouhrn() const;
    QString tabsBarHelp() const;
    QString souhrnHelp() const;
    bool changingDate() const { return m_changingDate; }
    bool sending() const { return m_sending; }
    bool openingSouhrn() const { return m_openingSouhrn; }

    // "Obrat — 12. týden v roce 2025".
    Q_INVOKABLE QString weekHeading(int week) const;
    // The tables as VykazTableView.qml draws them (vykazTableView), for the width available and the
    // theme, of the statement of that revision (the current one).
    Q_INVOKABLE QVariantMap weekTable(int week, double width, bool dark, int revision) const;
    Q_INVOKABLE QVariantMap sumTable(double width, bool dark, int revision) const;
    Q_INVOKABLE QVariantMap vyuctovaniTable(double width, bool dark, int revision) const;

    Q_INVOKABLE void changeDate();
    Q_INVOKABLE void sendVykaz();
    Q_INVOKABLE void showSouhrn();

    // Stand-ins for tests; the engine's dialogs and pages and the fonts' measurer when none is set.
    void setDialogs(Dialogs* dialogs) { m_dialogs = dialogs; }
    void setPages(Pages* pages) { m_pages = pages; }
    void setMeasurer(const TextMeasurer* measurer) { m_measurer = measurer; }
    void setCubit(AppCubit* cubit);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void vypisChanged();
    void busyChanged();

private:
    void follow();
    Dialogs* dialogs() const;
    Pages* pages() const;
    const TextMeasurer& measurer() const;
    // Runs the action unless its flag says it runs already; the flag is down again when it ends.
    template <typename Make> void runOnce(bool& flag, const QString& what, Make make);

    QPointer<AppCubit> m_cubit;
    Dialogs* m_dialogs = nullptr;
    Pages* m_pages = nullptr;
    const TextMeasurer* m_measurer = nullptr;
    std::optional<Vypis> m_vypis;
    int m_revision = 0;
    bool m_changingDate = false;
    bool m_sending = false;
    bool m_openingSouhrn = false;
};

} // namespace ui
