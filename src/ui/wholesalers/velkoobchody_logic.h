#pragma once

#include "app/velkoobchody_model.h"
#include "app/vos_cubit.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqml.h>

#include <memory>

namespace ui {

class Dialogs;
class Pages;

// The list's model, known to QML by its properties only.
struct VelkoobchodyModelForeign {
    Q_GADGET
    QML_FOREIGN(VelkoobchodyModel)
    QML_ANONYMOUS
};

// The wholesaler list's behaviour, for EditVelkoobchodyPage.qml. When the page opens it takes the
// synchronisation lane, then reads the list into its holder (VosCubit); the lane is let go when the
// page leaves the stack. Opening the editors, the delete question and the moves of the list go
// through here.
class VelkoobchodyLogic : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(VelkoobchodyModel* model READ model NOTIFY readyChanged) // null until ready

public:
    explicit VelkoobchodyLogic(QObject* parent = nullptr);
    ~VelkoobchodyLogic() override;

    bool ready() const { return bool(m_cubit); }
    VelkoobchodyModel* model() const { return m_cubit ? m_cubit->visible() : nullptr; }
    VosCubit* cubit() const { return m_cubit.get(); }

    // The add button: the editor of a new wholesaler.
    Q_INVOKABLE void add();
    // A tap on a row: the editor of that wholesaler.
    Q_INVOKABLE void edit(int index);
    // The list moved the row taken at `taken` so that it ends at `dropped`.
    Q_INVOKABLE void move(int taken, int dropped);
    // The row's delete action: asks, and hides the wholesaler; the last visible one stays.
    Q_INVOKABLE void remove(int index);

    void setDialogs(Dialogs* dialogs) { m_dialogs = dialogs; }
    void setPages(Pages* pages) { m_pages = pages; }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void readyChanged();

private:
    static QCoro::Task<void> runOpen(QPointer<VelkoobchodyLogic> self);
    static QCoro::Task<void> runEdit(QPointer<VelkoobchodyLogic> self, std::optional<qint64> id);
    static QCoro::Task<void> runRemove(QPointer<VelkoobchodyLogic> self, qint64 id);
    void leaveLane();
    Dialogs* dialogs() const;
    Pages* pages() const;
    // The visible index of the wholesaler with that key now.
    std::optional<qsizetype> visibleIndexOf(qint64 id) const;

    std::unique_ptr<VosCubit> m_cubit;
    Dialogs* m_dialogs = nullptr;
    Pages* m_pages = nullptr;
    bool m_editing = false;
};

} // namespace ui
