// What QML binds to: the holder's properties, the message bar and progress values inside them, and the
// list models, read by a QML object that follows each change.
#include "app_fixture.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

using test::run;
using test::settle;

namespace {

class QmlExposureTest : public test::AppTest {};

TEST_F(QmlExposureTest, BindingsFollowTheState) {
    const qint64 jana = addKarta(QStringLiteral("Potraviny Jana"));
    addKarta(QStringLiteral("Drogerie Petr"));
    AppCubit& c = makeCubit();
    QQmlEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("appCubit"), &c);
    QQmlComponent component(&engine);
    // Each property is a binding that QML re-evaluates when the cubit signals a change. The
    // ternaries give "-" or false while snack or syncStatus is null, which is what the first reads
    // see.
    component.setData(R"(
        import QtQml
        QtObject {
            property string bar: appCubit.snack ? appCubit.snack.text + "|" + appCubit.snack.label : "-"
            property bool barSticky: appCubit.snack ? appCubit.snack.sticky : false
            property string status: appCubit.syncStatus
                                    ? appCubit.syncStatus.text + "|" + appCubit.syncStatus.progress : "-"
            property int cards: appCubit.visibleKarty.count
            property int allCards: appCubit.allKartyCount
            property string query: appCubit.lastQuery
            property var selected: appCubit.selectedKartaId
            property int theme: appCubit.appTheme
            property int preset: appCubit.activePreset
            property int marked: appCubit.objednavkySelectedIds.length
        })",
                      QUrl());
    // create() returns null when the QML fails to compile or bind, and the assertion then prints
    // the component's errors.
    std::unique_ptr<QObject> view(component.create());
    ASSERT_TRUE(view) << component.errorString().toStdString();
    // QObject::property returns the binding's current value, so each read sees the latest state.
    const auto read = [&](const char* name) { return view->property(name); };

    EXPECT_EQ(read("bar").toString(), "-");
    EXPECT_EQ(read("cards").toInt(), 2);
    EXPECT_EQ(read("allCards").toInt(), 2);
    EXPECT_TRUE(read("selected").isNull());
    // At the start the active preset is tarvik2, and after the changes below it reads -1.
    EXPECT_EQ(read("preset").toInt(), int(VzhledPreset::tarvik2));

    // An error bar made this way has an action label and is not sticky, as the reads below show.
    c.errSnack(
        QStringLiteral("Chyba"), [] {}, QStringLiteral("Znovu"));
    c.publish({.syncStatus = SyncStatus(QStringLiteral("Stahuji změny"), 0.5)});
    run(c.filterKartyFor(QStringLiteral("Potr")));
    c.selectKarta(jana);
    c.toggleObjed(3);
    c.publish({.vyrSort = VyrSort::cislo});
    c.setAppTheme(AppThemeEnum::dark);
    // settle lets the queued filtering task and change notifications run before the bindings are
    // read.
    settle();
    EXPECT_EQ(read("bar").toString(), "Chyba|Znovu");
    EXPECT_FALSE(read("barSticky").toBool());
    EXPECT_EQ(read("status").toString(), "Stahuji změny|0.5");
    // The filter "Potr" keeps only one of the two cards, while allCards stays 2.
    EXPECT_EQ(read("cards").toInt(), 1);
    EXPECT_EQ(read("query").toString(), "Potr");
    EXPECT_EQ(read("selected").toLongLong(), jana);
    // The dark theme reads as 1 through the int binding.
    EXPECT_EQ(read("theme").toInt(), 1);
    EXPECT_EQ(read("preset").toInt(), -1);
    // toggleObjed(3) adds one id to the marked list, so its length is 1.
    EXPECT_EQ(read("marked").toInt(), 1);

    c.publish({.snack = Snack(Snack::Kind::SyncErrorSnack, QStringLiteral("Nelze synchronizovat")),
               .syncStatus = SyncStatus(QStringLiteral("Sestavuji data"))});
    // No settle is needed here: the bindings already follow the published state when read.
    EXPECT_TRUE(read("barSticky").toBool());
    // A SyncStatus made without a progress value reaches QML as undefined, which string joining
    // prints as "undefined".
    EXPECT_EQ(read("status").toString(), "Sestavuji data|undefined");
    c.snackDone();
    // snackDone clears the bar, and the binding falls back to its placeholder.
    EXPECT_EQ(read("bar").toString(), "-");
}

} // namespace
