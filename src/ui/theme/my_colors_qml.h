/*
 * Exposes the MyColors palette of the current theme to QML as the singleton MyColors. Every themed
 * property notifies on paletteChanged, which the constructor ties to Theme::darkChanged, so one
 * theme switch makes QML re-read them all; each getter asks palette() anew and nothing is cached.
 * The fixed properties are CONSTANT and read the material namespace and the scrim opacities, so
 * they do not change at run time. Category colours and striped row colours are reached through
 * invokable methods that take a name or a row index.
 */
#pragma once

#include "ui/theme/my_colors.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace ui {

// Only a pointer is held here; the source file includes theme.h for darkChanged and dark().
class Theme;

// The palette of the current theme for QML; follows Theme.dark.
class MyColorsQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(MyColors)
    QML_SINGLETON

    Q_PROPERTY(QColor ostatniCategory READ ostatniCategory NOTIFY paletteChanged)
    Q_PROPERTY(QColor customProductRow READ customProductRow NOTIFY paletteChanged)
    Q_PROPERTY(QColor rowStripe READ rowStripe NOTIFY paletteChanged)
    Q_PROPERTY(QColor rowBase READ rowBase NOTIFY paletteChanged)
    Q_PROPERTY(QColor weekHighlight READ weekHighlight NOTIFY paletteChanged)
    Q_PROPERTY(QColor voColumn READ voColumn NOTIFY paletteChanged)
    Q_PROPERTY(QColor reportEmphasis READ reportEmphasis NOTIFY paletteChanged)
    Q_PROPERTY(QColor editorTabText READ editorTabText NOTIFY paletteChanged)
    Q_PROPERTY(QColor unsentOrderTile READ unsentOrderTile NOTIFY paletteChanged)
    Q_PROPERTY(QColor confirmedOrderTile READ confirmedOrderTile NOTIFY paletteChanged)
    Q_PROPERTY(QColor selectedOrderRow READ selectedOrderRow NOTIFY paletteChanged)
    Q_PROPERTY(QColor openReminderTile READ openReminderTile NOTIFY paletteChanged)
    Q_PROPERTY(QColor doneReminderRow READ doneReminderRow NOTIFY paletteChanged)
    Q_PROPERTY(QColor successBar READ successBar NOTIFY paletteChanged)
    Q_PROPERTY(QColor swipeHint READ swipeHint NOTIFY paletteChanged)
    Q_PROPERTY(QColor helpButton READ helpButton NOTIFY paletteChanged)
    Q_PROPERTY(QVariantList categoryColors READ categoryColors NOTIFY paletteChanged)

    // The same in both themes: reset and delete buttons, the save button, text and icons on a strong
    // fill; the counts of today's open reminders and of unsent orders, a sync to look at; a table's
    // state cell; the tour's bubble, arrow and highlight outline; the scrims.
    Q_PROPERTY(QColor destructive READ destructive CONSTANT)
    Q_PROPERTY(QColor confirm READ confirm CONSTANT)
    Q_PROPERTY(QColor onColorFill READ onColorFill CONSTANT)
    Q_PROPERTY(QColor urgent READ urgent CONSTANT)
    Q_PROPERTY(QColor warning READ warning CONSTANT)
    Q_PROPERTY(QColor onWarning READ onWarning CONSTANT)
    Q_PROPERTY(QColor flagSet READ flagSet CONSTANT)
    Q_PROPERTY(QColor reminderAction READ reminderAction CONSTANT) // the new-reminder buttons
    Q_PROPERTY(QColor onLightFill READ onLightFill CONSTANT)       // icons on a light fill
    Q_PROPERTY(QColor flagUnset READ flagUnset CONSTANT)
    Q_PROPERTY(QColor usualQuantity READ usualQuantity CONSTANT) // a product's usual quantity
    // The planner's calendar: today's and the selected day's cells, weekend days.
    Q_PROPERTY(QColor calendarToday READ calendarToday CONSTANT)
    Q_PROPERTY(QColor calendarSelected READ calendarSelected CONSTANT)
    Q_PROPERTY(QColor weekendDay READ weekendDay CONSTANT)
    Q_PROPERTY(QColor tourBubble READ tourBubble CONSTANT)
    Q_PROPERTY(QColor onTourBubble READ onTourBubble CONSTANT)
    Q_PROPERTY(QColor dialogScrim READ dialogScrim CONSTANT)
    Q_PROPERTY(QColor progressScrim READ progressScrim CONSTANT)
    Q_PROPERTY(QColor tourScrim READ tourScrim CONSTANT)

public:
    // Takes the theme whose dark flag selects the palette; theme may be null, which fixes the
    // light palette.
    explicit MyColorsQml(Theme* theme, QObject* parent = nullptr);
    // Factory the QML engine calls for the singleton: it fetches that engine's Theme singleton and
    // builds one parentless instance over it.
    static MyColorsQml* create(QQmlEngine* qml, QJSEngine* js);

    // The dark instance when the theme exists and is dark, else the light one; a reference to
    // namespace-scope constants, valid for the program's whole run.
    const MyColors& palette() const;

    QColor ostatniCategory() const { return QColor::fromRgba(palette().ostatniCategory); }
    QColor customProductRow() const { return QColor::fromRgba(palette().customProductRow); }
    QColor rowStripe() const { return QColor::fromRgba(palette().rowStripe); }
    QColor rowBase() const { return QColor::fromRgba(palette().rowBase); }
    QColor weekHighlight() const { return QColor::fromRgba(palette().weekHighlight); }
    QColor voColumn() const { return QColor::fromRgba(palette().voColumn); }
    QColor reportEmphasis() const { return QColor::fromRgba(palette().reportEmphasis); }
    QColor editorTabText() const { return QColor::fromRgba(palette().editorTabText); }
    QColor unsentOrderTile() const { return QColor::fromRgba(palette().unsentOrderTile); }
    QColor confirmedOrderTile() const { return QColor::fromRgba(palette().confirmedOrderTile); }
    QColor selectedOrderRow() const { return QColor::fromRgba(palette().selectedOrderRow); }
    QColor openReminderTile() const { return QColor::fromRgba(palette().openReminderTile); }
    QColor doneReminderRow() const { return QColor::fromRgba(palette().doneReminderRow); }
    QColor successBar() const { return QColor::fromRgba(palette().successBar); }
    QColor swipeHint() const { return QColor::fromRgba(palette().swipeHint); }
    QColor helpButton() const { return QColor::fromRgba(palette().helpButton); }
    // A fresh list of 18 QColor values in table order, built on each read; QML receives it as a
    // JavaScript array.
    QVariantList categoryColors() const;

    // From here on the colours are the same in either theme, which is why their properties are
    // CONSTANT and carry no notify signal.
    QColor destructive() const { return QColor::fromRgba(material::red400); }
    QColor confirm() const { return QColor::fromRgba(material::green400); }
    QColor onColorFill() const { return QColor::fromRgba(material::white); }
    QColor urgent() const { return QColor::fromRgba(material::red500); }
    QColor warning() const { return QColor::fromRgba(material::orangeA200); }
    QColor onWarning() const { return QColor::fromRgba(material::black87); }
    QColor flagSet() const { return QColor::fromRgba(material::green500); }
    QColor reminderAction() const { return QColor::fromRgba(material::blue500); }
    QColor onLightFill() const { return QColor::fromRgba(material::black87); }
    QColor flagUnset() const { return QColor::fromRgba(material::grey500); }
    QColor usualQuantity() const { return QColor::fromRgba(material::grey600); }
    QColor calendarToday() const { return QColor::fromRgba(material::grey400); }
    QColor calendarSelected() const { return QColor::fromRgba(material::grey600); }
    QColor weekendDay() const { return QColor::fromRgba(material::red500); }
    QColor tourBubble() const { return QColor::fromRgba(material::white); }
    QColor onTourBubble() const { return QColor::fromRgba(material::black); }
    // Pure black with the opacity as alpha, for example 0.32 for dialogs, so the scrim darkens
    // what lies behind without hiding it.
    QColor dialogScrim() const { return scrim(dialogScrimOpacity); }
    QColor progressScrim() const { return scrim(progressScrimOpacity); }
    QColor tourScrim() const { return scrim(tourScrimOpacity); }

    // Applies ui::kategorieColor to the current palette; a QML binding that only calls this method
    // is not re-evaluated by paletteChanged on its own, so after a theme switch it keeps the old
    // colour unless it also reads a notifying property.
    Q_INVOKABLE QColor kategorieColor(const QString& name) const;
    // Passes the colour's rgba() to ui::onKategorieColor, so the answer is black or white by
    // brightness and does not depend on the theme.
    Q_INVOKABLE QColor onKategorieColor(const QColor& color) const;
    // Background of row `index` of a striped table.
    Q_INVOKABLE QColor rowColor(int index) const;

signals:
    // Emitted when the theme's dark flag changes; it is the notify signal of every themed property
    // above.
    void paletteChanged();

private:
    // Static because it needs no palette, only the opacity; the float cast matches the parameter
    // type of QColor::fromRgbF.
    static QColor scrim(double opacity) { return QColor::fromRgbF(0, 0, 0, float(opacity)); }

    // Tracks the theme without owning it and becomes null if the theme is destroyed.
    QPointer<Theme> m_theme;
};

} // namespace ui
