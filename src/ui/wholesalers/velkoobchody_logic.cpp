/*
 * Drives the wholesaler list page. componentComplete opens a VosCubit asynchronously, and until it
 * arrives every action returns without effect. Add and edit push the editor page and apply what it
 * returns, remove asks for confirmation, move turns a drag into a reorder, and a change in the
 * page's closed state releases the cubit's lane. Coroutines hold a QPointer and a PageGuard and
 * check liveness again after each await. They also look rows up again by id, because the visible
 * list may have changed while they waited.
 */
#include "ui/wholesalers/velkoobchody_logic.h"

#include "app/spawn.h"
#include "ui/dialogs/dialog_service.h"
#include "ui/dialogs/shared_dialogs.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/page_scope.h"
#include "ui/state/app_cubit_qml.h"
#include "ui/theme/ui_log.h"
#include "ui/wholesalers/vos_rules.h"

namespace ui {

VelkoobchodyLogic::VelkoobchodyLogic(QObject* parent)
    : QObject(parent) {}

VelkoobchodyLogic::~VelkoobchodyLogic() = default;

void VelkoobchodyLogic::componentComplete() {
    // Each closedChanged of the page scope calls leaveLane, which does nothing until the cubit has
    // arrived.
    if (PageScope* scope = pageScopeOf(this))
        connect(scope, &PageScope::closedChanged, this, &VelkoobchodyLogic::leaveLane);
    app::spawn(runOpen(this), QStringLiteral("EditVelkoobchody.open"));
}

QCoro::Task<void> VelkoobchodyLogic::runOpen(QPointer<VelkoobchodyLogic> self) {
    const PageGuard guard(self);
    auto open = VosCubit::open(appCubitOf(self));
    std::unique_ptr<VosCubit> cubit = co_await std::move(open);
    // A page closed meanwhile lets the lane go with the holder.
    if (!guard.alive())
        co_return;
    // The cubit is stored only if the page survived the await; otherwise the unique_ptr is
    // destroyed at the co_return.
    self->m_cubit = std::move(cubit);
    emit self->readyChanged();
}

void VelkoobchodyLogic::leaveLane() {
    // The holder's writes are on their way to the database thread, where a later run waits for them.
    if (m_cubit)
        m_cubit->releaseLane();
}

void VelkoobchodyLogic::add() {
    app::guardEntry(QStringLiteral("EditVelkoobchody.add"),
                    [&] { app::spawn(runEdit(this, std::nullopt), QStringLiteral("EditVelkoobchody.add")); });
}

void VelkoobchodyLogic::edit(int index) {
    app::guardEntry(QStringLiteral("EditVelkoobchody.edit"), [&] {
        // Rows are indices into the visible list; an index out of range or a missing cubit does
        // nothing.
        if (!m_cubit || index < 0 || index >= m_cubit->state().visible().size())
            return;
        app::spawn(runEdit(this, m_cubit->state().visible()[index].id()),
                   QStringLiteral("EditVelkoobchody.edit"));
    });
}

QCoro::Task<void> VelkoobchodyLogic::runEdit(QPointer<VelkoobchodyLogic> self, std::optional<qint64> id) {
    const PageGuard guard(self);
    Pages* pages = self->pages();
    // m_editing keeps a second editor from being pushed while one is open.
    if (!pages || !self->m_cubit || self->m_editing)
        co_return;
    const VosState& state = self->m_cubit->state();
    QVariantMap args;
    if (id) {
        const std::optional<qsizetype> index = self->visibleIndexOf(*id);
        if (!index)
            co_return;
        QStringList others;
        // For an existing row, the other names come from allOtherNames of its index; for a new
        // wholesaler they come from allOtherVisibleNames(-1). The arguments use the same names as
        // the editor's properties velkoobchod and otherNames.
        for (const QString& name : state.allOtherNames(*index))
            others << name;
        args = {{QStringLiteral("title"), QStringLiteral("Upravit Velkoobchod")},
                {QStringLiteral("velkoobchod"), velkoobchodToVariant(state.visible()[*index])},
                {QStringLiteral("otherNames"), others}};
    } else {
        QStringList others;
        for (const QString& name : state.allOtherVisibleNames(-1))
            others << name;
        args = {{QStringLiteral("title"), QStringLiteral("Nový Velkoobchod")},
                {QStringLiteral("velkoobchod"), velkoobchodToVariant(newVelkoobchodTemplate())},
                {QStringLiteral("otherNames"), others}};
    }
    self->m_editing = true;
    auto push = pages->push(route::editVelkoobchod, args);
    // The pushed page's result arrives when the page is popped; an absent or unconvertible result
    // means nothing was saved.
    const std::optional<QVariant> result = co_await std::move(push);
    if (!guard.alive() || !self->m_cubit)
        co_return;
    self->m_editing = false;
    const std::optional<Velkoobchod> edited = result ? velkoobchodFromVariant(*result) : std::nullopt;
    if (!edited)
        co_return;
    // A new wholesaler goes to newReturned. An edit replaces the row that now holds that id, and
    // if replaceVisible returns false, a snack reports that the name already exists. A row that
    // has vanished is skipped silently.
    if (!id) {
        self->m_cubit->newReturned(*edited);
        co_return;
    }
    const std::optional<qsizetype> index = self->visibleIndexOf(*id);
    if (index && !self->m_cubit->replaceVisible(*index, *edited))
        if (AppCubit* app = appCubitOf(self))
            app->errSnack(QStringLiteral("Velkoobchod s tímto jménem už existuje"));
}

void VelkoobchodyLogic::move(int taken, int dropped) {
    app::guardEntry(QStringLiteral("EditVelkoobchody.move"), [&] {
        if (!m_cubit)
            return;
        // When visibleMove returns nothing, the list stays as it is.
        if (const auto to = visibleMove(taken, dropped, m_cubit->state().visible().size()))
            m_cubit->reorderVisible(to->oldIndex, to->newIndex);
    });
}

void VelkoobchodyLogic::remove(int index) {
    app::guardEntry(QStringLiteral("EditVelkoobchody.remove"), [&] {
        if (!m_cubit || index < 0 || index >= m_cubit->state().visible().size())
            return;
        app::spawn(runRemove(this, m_cubit->state().visible()[index].id()),
                   QStringLiteral("EditVelkoobchody.remove"));
    });
}

QCoro::Task<void> VelkoobchodyLogic::runRemove(QPointer<VelkoobchodyLogic> self, qint64 id) {
    const PageGuard guard(self);
    Dialogs* target = self->dialogs();
    const std::optional<qsizetype> index = self->visibleIndexOf(id);
    if (!target || !index)
        co_return;
    // With fewer than two visible wholesalers the last one cannot be removed; the user is only
    // told so.
    if (self->m_cubit->state().visible().size() < 2) {
        auto tell = simpleDialog(*target, QStringLiteral("Je nutné mít alespoň jeden aktivní Velkoobchod!"),
                                 QStringLiteral("Nelze odstranit!"));
        co_await std::move(tell);
        co_return;
    }
    const QString name = self->m_cubit->state().visible()[*index].jmeno();
    auto ask =
        askYesNo(*target, QStringLiteral("Ne, nechat"), QStringLiteral("Odstranit Velkoobchod?"),
                 QStringLiteral("Ano, odstranit!"),
                 QStringLiteral("Skutečně chcete Velkoobchod '") + name + QStringLiteral("' odstranit?"));
    const std::optional<bool> answer = co_await std::move(ask);
    // Only an explicit yes goes on; a dismissed dialog gives nullopt, which is not equal to true.
    if (!guard.alive() || !self->m_cubit || answer != true)
        co_return;
    // The index is looked up again by id, because the list may have changed while the question was
    // open.
    if (const std::optional<qsizetype> now = self->visibleIndexOf(id))
        self->m_cubit->disableVisible(*now);
}

// A linear search by id; it gives nullopt when there is no cubit or no visible row has that id.
std::optional<qsizetype> VelkoobchodyLogic::visibleIndexOf(qint64 id) const {
    if (!m_cubit)
        return std::nullopt;
    const QList<Velkoobchod>& visible = m_cubit->state().visible();
    for (qsizetype i = 0; i < visible.size(); ++i)
        if (visible[i].id() == id)
            return i;
    return std::nullopt;
}

Dialogs* VelkoobchodyLogic::dialogs() const {
    if (m_dialogs)
        return m_dialogs;
    return DialogService::of(const_cast<VelkoobchodyLogic*>(this));
}

// Pages injected into m_pages take precedence; otherwise the navigator found from this object is
// used.
Pages* VelkoobchodyLogic::pages() const {
    if (m_pages)
        return m_pages;
    return Navigator::of(const_cast<VelkoobchodyLogic*>(this));
}

} // namespace ui
