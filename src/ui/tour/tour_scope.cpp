/*
 * Runs guided tours: a TourScope holds a key list and an index, finds the TourTarget wearing each
 * key, and publishes that step's text, shape and highlight as properties. Targets register
 * themselves through wear and takeOff, and the scope watches only the shown target's item, ending
 * the tour if it leaves the screen. Tours gives each engine one root scope plus named scopes, and
 * a named scope exists only once its name is registered for the process. Every ending goes through
 * finish, which clears the step and emits ended.
 */
#include "ui/tour/tour_scope.h"

#include "ui/theme/ui_log.h"
#include "ui/tour/tour_target.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>

namespace ui {

namespace {

// A function-local static, so the set is created on first use and shared by every engine in the
// process.
QSet<QString>& registeredScopes() {
    static QSet<QString> names;
    return names;
}

} // namespace

void ensureEmbeddedShowcaseScope() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    registeredScopes().insert(kEmbeddedTourScope);
    qCDebug(lcUi).noquote() << "tour: scope" << kEmbeddedTourScope << "registered";
}

bool isTourScopeRegistered(const QString& name) {
    // The root name is accepted without any registration.
    return name == kRootTourScope || registeredScopes().contains(name);
}

TourScope::TourScope(QString name, QObject* parent)
    : QObject(parent)
    , m_name(std::move(name)) {}

TourScope::~TourScope() {
    // Signals of a scope that is going away reach nobody; the targets keep only a guarded pointer.
    m_active = false;
}

// A running tour is ended with Replaced before the new one starts, even when the new key list is
// empty; an empty list then leaves the scope inactive.
void TourScope::start(const QStringList& keys) {
    if (m_active)
        finish(End::Replaced);
    if (keys.isEmpty())
        return;
    m_keys = keys;
    emit stepCountChanged();
    m_active = true;
    emit activeChanged();
    // m_keys must already be set here, because show reads the key at the index from it.
    show(0);
}

void TourScope::next() {
    if (m_active)
        show(m_index + 1);
}

void TourScope::stop() {
    if (m_active)
        finish(End::CutShort);
}

// Only a changed rectangle emits, so repeated calls while nothing moved stay silent.
void TourScope::refresh() {
    if (!m_active || !m_shown)
        return;
    const QRectF rect = m_shown->highlight();
    if (rect != m_highlight) {
        m_highlight = rect;
        emit highlightChanged();
    }
}

void TourScope::wear(TourTarget* target) {
    m_targets.insert(target->key(), target);
}

// The entry is removed only while it still points at this target, so another target that has since
// taken the same key keeps its place. Losing the shown target ends the tour with Gone.
void TourScope::takeOff(TourTarget* target) {
    const auto found = m_targets.constFind(target->key());
    if (found != m_targets.constEnd() && found->data() == target)
        m_targets.remove(target->key());
    if (m_active && m_shown == target)
        finish(End::Gone);
}

TourTarget* TourScope::wearer(const QString& key) const {
    TourTarget* target = m_targets.value(key).data();
    // A registered control that is hidden, has no window or has zero size counts as absent, so
    // show ends the tour with CutShort at that step.
    return target && target->onScreen() ? target : nullptr;
}

void TourScope::show(int index) {
    // Moving past the last index is the normal ending: with three keys, next at index 2 calls
    // show(3), which finishes with Finished.
    if (index >= m_keys.size()) {
        finish(End::Finished);
        return;
    }
    const QString& key = m_keys.at(index);
    TourTarget* target = wearer(key);
    if (!target) {
        qCDebug(lcUi).noquote() << "tour: no control wears" << key << "- the tour ends";
        finish(End::CutShort);
        return;
    }
    watch(target);
    setStep(index, key, target->text(), target->shape(), target->highlight());
}

// Old connections are dropped first, so only the current target's item can trigger checkShown;
// passing nullptr only clears them.
void TourScope::watch(TourTarget* target) {
    for (const QMetaObject::Connection& c : std::as_const(m_watching))
        disconnect(c);
    m_watching.clear();
    m_shown = target;
    if (!target)
        return;
    if (QQuickItem* item = target->item()) {
        m_watching << connect(item, &QQuickItem::visibleChanged, this, &TourScope::checkShown)
                   << connect(item, &QQuickItem::windowChanged, this, &TourScope::checkShown);
    }
}

void TourScope::checkShown() {
    if (m_active && m_shown && !m_shown->onScreen())
        finish(End::Gone);
}

// The step is cleared and the keys emptied before any signal, so handlers of ended see an inactive
// scope with stepIndex -1 and stepCount 0.
void TourScope::finish(End how) {
    watch(nullptr);
    m_keys.clear();
    m_active = false;
    setStep(-1, QString(), QString(), 0, QRectF());
    emit stepCountChanged();
    emit activeChanged();
    emit ended(how);
}

void TourScope::setStep(int index, const QString& key, const QString& text, int shape, QRectF highlight) {
    if (m_index != index) {
        m_index = index;
        emit stepIndexChanged();
    }
    if (m_stepKey != key) {
        m_stepKey = key;
        emit stepKeyChanged();
    }
    if (m_text != text) {
        m_text = text;
        emit textChanged();
    }
    if (m_shape != shape) {
        m_shape = shape;
        emit shapeChanged();
    }
    if (m_highlight != highlight) {
        m_highlight = highlight;
        emit highlightChanged();
    }
}

Tours::Tours(QObject* parent)
    : QObject(parent)
    , m_root(new TourScope(kRootTourScope, this)) {}

TourScope* Tours::scope(const QString& name) {
    if (name == kRootTourScope)
        return m_root;
    if (!isTourScopeRegistered(name))
        return nullptr;
    // This is a reference into the hash, so a scope created on the first request is stored there,
    // and later calls return the same object, owned by Tours.
    TourScope*& scope = m_named[name];
    if (!scope)
        scope = new TourScope(name, this);
    return scope;
}

Tours* Tours::of(QObject* object) {
    QQmlEngine* engine = qmlEngine(object);
    if (!engine)
        return nullptr;
    // Fetches this engine's instance of the singleton registered as Tours in module Tarvik.Tour
    // 1.0.
    return engine->singletonInstance<Tours*>(qmlTypeId("Tarvik.Tour", 1, 0, "Tours"));
}

} // namespace ui
