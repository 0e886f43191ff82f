#pragma once

#include "app/objednavka_cubit.h"
#include "app/to_limit.h"
#include "ui/order_editor/editor_opening.h"
#include "ui/order_editor/head_tiles.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppCubit;

namespace ui {

class Dialogs;

// The order editor's behaviour, for EditObjednavkaPage.qml. Its args (editor_opening.h) build the
// page's holder of the order, whose history starts loading at once; the holder lives and closes with
// this object. The header tiles follow the holder's state, each notified only when its own text
// changes; their pickers and dialogs change the order through the holder, and none of them acts on
// a confirmed order, which the editor only shows. "Uložit" asks about a delivery date of today or
// before, then writes the order only when it changed, with the editor busy (a second press writes
// nothing twice); a failed write keeps the editor open with everything entered, shows an error bar
// and journals the error. Leaving with changes asks first. While the page is shown, the holder of the
// application knows an order is being edited, which pauses its background synchronisation.
class EditObjednavkaLogic : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap args READ args WRITE setArgs NOTIFY argsChanged)
    // Null until args are set.
    Q_PROPERTY(ObjednavkaCubit* cubit READ cubit NOTIFY argsChanged)
    Q_PROPERTY(QString title READ title NOTIFY argsChanged)
    Q_PROPERTY(bool readOnly READ readOnly NOTIFY argsChanged)
    Q_PROPERTY(QString jmeno READ jmeno NOTIFY argsChanged)
    // The catalogue as a list of categories (not tiles), by the layout setting the editor opened with.
    Q_PROPERTY(bool useKategorieList READ useKategorieList NOTIFY argsChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // The tiles as {label, value, subtitle, highlight}; the visit's is empty without a visit to show.
    Q_PROPERTY(QVariantMap zavozTile READ zavozTile NOTIFY zavozTileChanged)
    Q_PROPERTY(QVariantMap navstevaTile READ navstevaTile NOTIFY argsChanged)
    Q_PROPERTY(QVariantMap toTile READ toTile NOTIFY toTileChanged)
    Q_PROPERTY(QVariantMap voTile READ voTile NOTIFY voTileChanged)
    Q_PROPERTY(QVariantMap poznamkaTile READ poznamkaTile NOTIFY poznamkaTileChanged)
    Q_PROPERTY(QVariantMap cenaTile READ cenaTile NOTIFY cenaTileChanged)
    // The yearly limit line under the catalogue.
    Q_PROPERTY(bool toLimitShown READ toLimitShown NOTIFY toLimitChanged)
    Q_PROPERTY(QString toLimitText READ toLimitText NOTIFY toLimitChanged)
    Q_PROPERTY(bool toLimitExceeded READ toLimitExceeded NOTIFY toLimitChanged)
    // The category the wide list layout shows beside its category list (-3: the overview), and its name.
    Q_PROPERTY(int chosenKategorie READ chosenKategorie WRITE setChosenKategorie NOTIFY shownKategorieChanged)
    Q_PROPERTY(int shownKategorie READ shownKategorie NOTIFY shownKategorieChanged)
    Q_PROPERTY(QString shownKategorieName READ shownKategorieName NOTIFY shownKategorieChanged)

public:
    // The editor's bodies (ObjedBody) for QML.
    enum class Body { Tabs, List, Karty };
    Q_ENUM(Body)

    explicit EditObjednavkaLogic(QObject* parent = nullptr);
    ~EditObjednavkaLogic() override;

    QVariantMap args() const { return m_argsMap; }
    void setArgs(const QVariantMap& args);
    ObjednavkaCubit* cubit() const { return m_cubit; }
    QString title() const;
    bool readOnly() const;
    QString jmeno() const;
    bool useKategorieList() const;
    bool busy() const { return m_busy; }

    QVariantMap zavozTile() const { return m_tiles.zavoz; }
    QVariantMap navstevaTile() const;
    QVariantMap toTile() const { return m_tiles.to; }
    QVariantMap voTile() const { return m_tiles.vo; }
    QVariantMap poznamkaTile() const { return m_tiles.poznamka; }
    QVariantMap cenaTile() const { return m_tiles.cena; }
    bool toLimitShown() const { return m_toLimit.shown(); }
    QString toLimitText() const { return m_toLimit.text(); }
    bool toLimitExceeded() const { return m_toLimit.exceeded(); }

    int chosenKategorie() const { return int(m_chosenKategorie); }
    void setChosenKategorie(int id);
    int shownKategorie() const;
    QString shownKategorieName() const;

    // The body for the page's width, and the overview's arrangement for its own width.
    Q_INVOKABLE ui::EditObjednavkaLogic::Body bodyFor(qreal width) const;
    Q_INVOKABLE bool panesSideBySide(qreal width) const;
    Q_INVOKABLE qreal kartyOverviewWidth(qreal width) const;
    // The tab bar moved; true when the keyboard focus should go (from "Zboží" back to "Přehled").
    Q_INVOKABLE bool tabChanged(int index, int previous) const;

    // The page's first frame: the application's holder learns that an order is being edited.
    Q_INVOKABLE void firstFrameShown();

    // The tiles' actions; none acts on a confirmed order or while the editor writes.
    Q_INVOKABLE void pickZavoz();
    Q_INVOKABLE void pickTO();
    Q_INVOKABLE void pickVO();
    Q_INVOKABLE void editPoznamka();
    Q_INVOKABLE void editSleva();

    // "Uložit".
    Q_INVOKABLE void save();
    // Leaving by "Zrušit Úpravy" (cancelled) or by going back: asks first when the order changed.
    Q_INVOKABLE void leave(bool cancelled);

    // The edited order differs from the opened one (quantities of 0 count as no line).
    bool userChangedStuff() const;
    const std::optional<EditObjednavkaArgs>& opened() const { return m_opened; }

    void setDialogs(Dialogs* dialogs) { m_dialogs = dialogs; }
    void setAppCubit(AppCubit* cubit);

signals:
    void argsChanged();
    void busyChanged();
    void zavozTileChanged();
    void toTileChanged();
    void voTileChanged();
    void poznamkaTileChanged();
    void cenaTileChanged();
    void toLimitChanged();
    void shownKategorieChanged();
    // The page closes with this result: true saved, false closed without saving.
    void closeRequested(const QVariant& result);
    // The page goes without a result.
    void leaveRequested();

private:
    struct Tiles {
        QVariantMap zavoz, to, vo, poznamka, cena;
    };

    static QCoro::Task<void> runSave(QPointer<EditObjednavkaLogic> self);
    static QCoro::Task<void> runPickZavoz(QPointer<EditObjednavkaLogic> self);
    static QCoro::Task<void> runPickTO(QPointer<EditObjednavkaLogic> self);
    static QCoro::Task<void> runPickVO(QPointer<EditObjednavkaLogic> self);
    static QCoro::Task<void> runEditPoznamka(QPointer<EditObjednavkaLogic> self);
    static QCoro::Task<void> runEditSleva(QPointer<EditObjednavkaLogic> self);
    // Starts an action of a tile unless the order is only shown or the editor writes.
    bool mayAct() const;
    void follow(const ObjednavkaState& state);
    void setBusy(bool busy);
    void allowLeave(bool cancelled);
    Dialogs* dialogs() const;
    AppCubit* appCubit() const;
    const Objednavka& edited() const;

    QVariantMap m_argsMap;
    std::optional<EditObjednavkaArgs> m_opened;
    ObjednavkaCubit* m_cubit = nullptr; // a child
    Tiles m_tiles;
    TObjed m_shownTo;
    app::TOLimitInfoState m_toLimit;
    qint64 m_chosenKategorie = -3;
    bool m_busy = false;
    bool m_askingLeave = false;
    bool m_editingSet = false;
    Dialogs* m_dialogs = nullptr;
    QPointer<AppCubit> m_appCubit;
    QPointer<AppCubit> m_flaggedCubit;
};

} // namespace ui
