#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace ui {

class TourTarget;

// The set of controls among which one guided tour runs. A tour is a list of keys shown one step at a
// time, each highlighting the control that wears its key; a tap moves on. Every ending is reported
// by `ended`: the last step passed, a step whose key no control wears, another tour started in its
// place, or the highlighted control gone.
class TourScope : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("scopes come from Tours")
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
    Q_PROPERTY(QString stepKey READ stepKey NOTIFY stepKeyChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(int shape READ shape NOTIFY shapeChanged)                // TourTarget::Shape
    Q_PROPERTY(QRectF highlight READ highlight NOTIFY highlightChanged) // in window coordinates
    Q_PROPERTY(int stepIndex READ stepIndex NOTIFY stepIndexChanged)
    Q_PROPERTY(int stepCount READ stepCount NOTIFY stepCountChanged)

public:
    enum class End { Finished, CutShort, Replaced, Gone };
    Q_ENUM(End)

    explicit TourScope(QString name, QObject* parent = nullptr);
    ~TourScope() override;

    const QString& name() const { return m_name; }
    bool active() const { return m_active; }
    QString stepKey() const { return m_stepKey; }
    QString text() const { return m_text; }
    int shape() const { return m_shape; }
    QRectF highlight() const { return m_highlight; }
    int stepIndex() const { return m_index; }
    int stepCount() const { return int(m_keys.size()); }

    // Starts a tour of these keys, replacing the one running.
    Q_INVOKABLE void start(const QStringList& keys);
    // The next step; after the last one the tour ends.
    Q_INVOKABLE void next();
    // Ends the running tour.
    Q_INVOKABLE void stop();
    // Measures the highlighted control again (the window changed its size).
    Q_INVOKABLE void refresh();

    // A control wears or stops wearing its key.
    void wear(TourTarget* target);
    void takeOff(TourTarget* target);
    // The control wearing `key` while it is on screen, else nullptr.
    TourTarget* wearer(const QString& key) const;

signals:
    void ended(ui::TourScope::End how);
    void activeChanged();
    void stepKeyChanged();
    void textChanged();
    void shapeChanged();
    void highlightChanged();
    void stepIndexChanged();
    void stepCountChanged();

private:
    void show(int index);
    void finish(End how);
    void setStep(int index, const QString& key, const QString& text, int shape, QRectF highlight);
    // Follows the highlighted control: the tour ends when it leaves the screen.
    void watch(TourTarget* target);
    void checkShown();

    QString m_name;
    QHash<QString, QPointer<TourTarget>> m_targets;
    QStringList m_keys;
    bool m_active = false;
    int m_index = -1;
    QString m_stepKey;
    QString m_text;
    int m_shape = 0;
    QRectF m_highlight;
    QPointer<TourTarget> m_shown;
    QList<QMetaObject::Connection> m_watching;
};

// The tour scopes of one QML engine: the root scope of the home screen, and the named scopes
// registered for the process (ensureEmbeddedShowcaseScope).
class Tours : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(ui::TourScope* root READ root CONSTANT)

public:
    explicit Tours(QObject* parent = nullptr);

    TourScope* root() { return m_root; }
    // The scope of that name ("root" or a registered one), nullptr for any other.
    Q_INVOKABLE ui::TourScope* scope(const QString& name);

    // The Tours of the engine that shows `object`, nullptr outside an engine.
    static Tours* of(QObject* object);

private:
    TourScope* m_root;
    QHash<QString, TourScope*> m_named;
};

inline const QString kRootTourScope = QStringLiteral("root");
inline const QString kEmbeddedTourScope = QStringLiteral("embedded_pane");

// Registers the scope "embedded_pane" once per process; later calls change nothing.
void ensureEmbeddedShowcaseScope();
bool isTourScopeRegistered(const QString& name);

} // namespace ui
