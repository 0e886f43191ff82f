/*
 * Attaches a QML control to a tour scope under a key and answers the scope's questions about it:
 * whether it is on screen, its text, and its highlight rectangle in scene coordinates.
 * Registration waits for componentComplete, and each change of key or scope name takes the target
 * off its old scope before putting it on the new one.
 */
#include "ui/tour/tour_target.h"

#include "ui/tour/help_keys.h"
#include "ui/tour/tour_scope.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace ui {

TourTarget::TourTarget(QObject* parent)
    : QObject(parent) {}

// Detaching here lets a scope that is showing this target end its tour with Gone.
TourTarget::~TourTarget() {
    detach();
}

void TourTarget::setKey(const QString& key) {
    if (key == m_key)
        return;
    detach();
    m_key = key;
    attach();
    emit keyChanged();
}

// An empty own text falls back to the home screen table, which itself is empty for the tabs'
// controls.
QString TourTarget::text() const {
    return m_text.isEmpty() ? homeHelpText(m_key) : m_text;
}

void TourTarget::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
}

// Without an explicit item, the QML parent is used, which is the control when the target is
// declared inside it.
QQuickItem* TourTarget::item() const {
    if (m_item)
        return m_item;
    return qobject_cast<QQuickItem*>(parent());
}

void TourTarget::setItem(QQuickItem* item) {
    if (item == m_item)
        return;
    m_item = item;
    emit itemChanged();
}

void TourTarget::setShape(Shape shape) {
    if (shape == m_shape)
        return;
    m_shape = shape;
    emit shapeChanged();
}

void TourTarget::setMarginX(double margin) {
    if (margin == m_marginX)
        return;
    m_marginX = margin;
    emit marginXChanged();
}

void TourTarget::setMarginY(double margin) {
    if (margin == m_marginY)
        return;
    m_marginY = margin;
    emit marginYChanged();
}

void TourTarget::setScopeName(const QString& name) {
    if (name == m_scopeName)
        return;
    detach();
    m_scopeName = name;
    attach();
    emit scopeChanged();
}

bool TourTarget::onScreen() const {
    const QQuickItem* control = item();
    return control && control->isVisible() && control->window() && control->width() > 0 &&
           control->height() > 0;
}

QRectF TourTarget::highlight() const {
    const QQuickItem* control = item();
    if (!control)
        return {};
    QRectF rect = control->mapRectToScene(QRectF(0, 0, control->width(), control->height()));
    // Example: a 40 by 20 control at scene position 100,50 becomes a 40 by 40 square centred at
    // 120,60, starting at 100,40. Margins of 4 and 2 then widen it to 96,38, sized 48 by 44.
    if (m_shape == Circle) {
        const double side = std::max(rect.width(), rect.height());
        const QPointF centre = rect.center();
        rect = QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side);
    }
    return rect.adjusted(-m_marginX, -m_marginY, m_marginX, m_marginY);
}

void TourTarget::componentComplete() {
    m_complete = true;
    attach();
}

// QML sets properties before componentComplete, so no scope is looked up until then. An empty key,
// no engine or an unregistered scope name leaves m_scope null.
void TourTarget::attach() {
    if (!m_complete || m_key.isEmpty())
        return;
    Tours* tours = Tours::of(this);
    m_scope = tours ? tours->scope(m_scopeName) : nullptr;
    if (m_scope)
        m_scope->wear(this);
}

void TourTarget::detach() {
    if (m_scope)
        m_scope->takeOff(this);
    m_scope = nullptr;
}

} // namespace ui
