/*
 * Tracks whether a page is still open, so coroutines can check it after they wait. close() sets a
 * one-way flag and emits only on the first call, pageScopeOf walks up to the nearest `pageScope`
 * property, and PageGuard takes its scope once, at construction.
 */
#include "ui/navigation/page_scope.h"

#include <QQuickItem>

namespace ui {

void PageScope::close() {
    if (m_closed)
        return;
    m_closed = true;
    emit closedChanged();
}

PageScope* pageScopeOf(QObject* object) {
    while (object) {
        if (auto* scope = object->property("pageScope").value<PageScope*>())
            return scope;
        auto* item = qobject_cast<QQuickItem*>(object);
        // Prefers the visual parent item and falls back to the QObject parent, e.g. for objects
        // that are not items.
        QObject* up = item && item->parentItem() ? item->parentItem() : object->parent();
        object = up;
    }
    return nullptr;
}

PageGuard::PageGuard(QObject* owner)
    : m_owner(owner)
    , m_scope(pageScopeOf(owner))
    , m_inPage(!m_scope.isNull()) {}

bool PageGuard::alive() const {
    // An owner outside any page only has to exist; one inside a page also needs its scope to still
    // exist and be open.
    return m_owner && (!m_inPage || (m_scope && !m_scope->closed()));
}

} // namespace ui
