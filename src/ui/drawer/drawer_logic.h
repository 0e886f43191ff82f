#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class AppCubit;

namespace ui {

class Dialogs;
class Pages;

// The home screen's drawer, for MyDrawer.qml: the version line, the entries of the limited
// catalogues and what every entry does once the drawer has closed (drawer_actions.h). While the
// page or dialog of one entry is open, another press starts nothing.
class DrawerLogic : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString versionText READ versionText NOTIFY versionTextChanged)
    // One {jmeno, text} per limited catalogue, in list order.
    Q_PROPERTY(QVariantList limits READ limits CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit DrawerLogic(QObject* parent = nullptr);
    ~DrawerLogic() override;

    QString versionText() const { return m_versionText; }
    QVariantList limits() const;
    bool busy() const { return m_busy; }

    Q_INVOKABLE void newKarta();
    Q_INVOKABLE void synchronize();
    Q_INVOKABLE void editVelkoobchody();
    Q_INVOKABLE void openVzhled();
    Q_INVOKABLE void editLogin();
    Q_INVOKABLE void editLimit(const QString& jmeno);
    Q_INVOKABLE void editMinSleva();

    // Stand-ins for tests; the engine's dialogs, pages and holder when none is set.
    void setDialogs(Dialogs* dialogs) { m_dialogs = dialogs; }
    void setPages(Pages* pages) { m_pages = pages; }
    void setCubit(AppCubit* cubit);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void versionTextChanged();
    void busyChanged();

private:
    void follow();
    void setBusy(bool on);
    using Flow = std::function<QCoro::Task<void>()>;
    // Runs the flow of one entry unless another one is still open.
    void start(const QString& what, Flow flow);
    static QCoro::Task<void> runEntry(QPointer<DrawerLogic> self, Flow flow);
    Dialogs* dialogs() const;
    Pages* pages() const;

    QPointer<AppCubit> m_cubit;
    Dialogs* m_dialogs = nullptr;
    Pages* m_pages = nullptr;
    QString m_versionText;
    bool m_busy = false;
};

} // namespace ui
