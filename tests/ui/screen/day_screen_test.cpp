// A representative's whole day in the program against the stand-in server, with the mouse and the
// keys only: the first start and login, the welcome and its tour, a customer found and a reminder
// added on the card, an order taken, sent and seen confirmed, the month's report seen and sent, a
// reminder planned in the calendar and marked done, a wholesaler added and the dark theme chosen;
// then the database, the server's call log and the operations the server received.
// Each step saves a screenshot (screenshots/day_NN_<step>.png).
#include "core/misc/money.h"
#include "ui/screen/program_screen.h"
#include "ui/theme/theme.h"
#include "ui/tour/help_keys.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>

using test::run;

namespace {

const QString kKarta = QStringLiteral(u"Potraviny Kubíček");
const QString kTomorrow = QStringLiteral("2024-05-02");
const QString kZavoz = QStringLiteral("2024-05-03"); // a Friday of ISO week 18
const QString kReminder = QStringLiteral(u"Přivézt ceník letní akce");
const QString kPlannedDay = QStringLiteral("2024-05-09");
const QString kPlanned = QStringLiteral(u"Objednat vzorky kávy na ochutnávku");
const QString kWholesaler = QStringLiteral(u"Nápoje Telč");
const QString kWholesalerMail = QStringLiteral("objednavky@napoje-telc.example");
constexpr qint64 kSleva = 5;

class RepresentativesDay : public test::ProgramScreen {
protected:
    int shots = 0;
    std::map<std::string, int> demoKinds; // on the server before the day began
    qint64 idKarty = -1;
    std::optional<Objednavka> order; // as saved

    // The window as it stands, as the next step's screenshot.
    void snap(const QString& step) {
        screen->screenshot(QStringLiteral("day_%1_%2").arg(++shots, 2, 10, QLatin1Char('0')).arg(step));
    }
    QQuickItem* item(const QString& name) { return screen->waitFor(name); }
    void click(const QString& name) {
        QQuickItem* target = item(name);
        ASSERT_TRUE(target) << qPrintable(name);
        screen->click(target);
    }
    // Waits until the page on top has ended its transition.
    void pageShown(const QString& name) {
        ASSERT_TRUE(item(name)) << qPrintable(name);
        screen->waitForPages();
    }
    // The tabs of the home screen slide: a tab's page stands at the window's left edge once they have.
    void openTab(const QString& tab, const QString& page) {
        click(tab);
        QQuickItem* shownPage = item(page);
        ASSERT_TRUE(shownPage) << qPrintable(page);
        ASSERT_TRUE(screen->waitUntil([&] { return qAbs(shownPage->mapToScene(QPointF(0, 0)).x()) < 0.5; }));
        screen->settle();
    }
    // The item `find` gives, brought into the view of `list` with the mouse wheel when it lies further
    // down; nullptr when it does not come.
    QQuickItem* inView(const QString& list, const std::function<QQuickItem*()>& find) {
        QQuickItem* area = item(list);
        if (!area)
            return nullptr;
        const QRectF shownRect = area->mapRectToScene(QRectF(0, 0, area->width(), area->height()));
        for (int turn = 0; turn < 30; ++turn) {
            QQuickItem* found = find();
            if (found && found->isVisible() &&
                shownRect.contains(found->mapRectToScene(QRectF(0, 0, found->width(), found->height()))))
                return found;
            const QPointF at = shownRect.center();
            QWheelEvent wheel(at, screen->window().mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QGuiApplication::sendEvent(&screen->window(), &wheel);
            screen->settle();
        }
        screen->screenshot(QStringLiteral("day_not_in_view_") + list);
        ADD_FAILURE() << "nothing came into view in " << qPrintable(list);
        return nullptr;
    }
    // The row named `prefix` + index that `is` picks, brought into the view of `list`.
    QQuickItem* rowWith(const QString& list, const QString& prefix,
                        const std::function<bool(QQuickItem*)>& is) {
        return inView(list, [&]() -> QQuickItem* {
            for (int i = 0; i < 200; ++i) {
                QQuickItem* row = screen->find(prefix + QString::number(i));
                if (row && row->isVisible() && is(row))
                    return row;
            }
            return nullptr;
        });
    }
    // Closes the message bar on screen with its close icon, as a person does when it covers a button.
    void closeMessageBar() {
        if (!visible(QStringLiteral("messageBar")))
            return;
        click(QStringLiteral("messageBarClose"));
        ASSERT_TRUE(screen->waitUntil([&] { return !visible(QStringLiteral("messageBar")); }));
    }
    // The texts of every cell of a report table.
    QStringList tableTexts(const QString& table) {
        QStringList texts;
        QQuickItem* view = item(table);
        if (!view)
            return texts;
        for (const QVariant& row : view->property("view").toMap().value("rows").toList())
            for (const QVariant& cell : row.toMap().value("cells").toList())
                texts << cell.toMap().value("text").toString();
        return texts;
    }
    // The kinds of the operations the stand-in server holds for the demo user, counted.
    std::map<std::string, int> serverKinds() const {
        std::map<std::string, int> kinds;
        for (const auto& [opid, text] : server->storedOps(QStringLiteral("demo")))
            ++kinds[nlohmann::json::parse(text.toStdString()).at("kind").get<std::string>()];
        return kinds;
    }
    // The calls of one method in the stand-in server's log, each its request struct.
    std::vector<nlohmann::json> requests(const QString& method) {
        std::vector<nlohmann::json> out;
        for (const QString& line : serverCalls().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const nlohmann::json call = nlohmann::json::parse(line.toStdString());
            if (call.at("method").get<std::string>() == method.toStdString())
                out.push_back(call.at("params").at(1));
        }
        return out;
    }

    // The first start: the login of the demo user, Enter in the password field; onboarding adopts
    // the server's data behind the hold screen.
    void logIn() {
        start();
        ASSERT_TRUE(shown(QStringLiteral("editUsernamePage")));
        typeInto(QStringLiteral("usernameField"), QStringLiteral("demo"));
        typeInto(QStringLiteral("passwordField"), QStringLiteral("demo"));
        snap(QStringLiteral("login"));
        screen->key(Qt::Key_Return);
        ASSERT_TRUE(shown(QStringLiteral("homePage")));
        ASSERT_TRUE(pumpUntil([&] { return holder().allKartyCount() == 30; }));
        EXPECT_FALSE(holder().state().onboardPending);
        demoKinds = serverKinds();
    }

    // The welcome, then the three steps of the navigation tour, each a click; the periodic check
    // starts when the tour has ended. From here on the holder's timers stand still, so that no
    // background run comes between the steps.
    void welcomeAndTour() {
        ASSERT_TRUE(shown(QStringLiteral("simpleDialog")));
        EXPECT_EQ(screen->find(QStringLiteral("simpleDialog"))->parent()->property("title").toString(),
                  QStringLiteral("Vítejte!"));
        snap(QStringLiteral("welcome"));
        screen->click(screen->find(QStringLiteral("simpleDialogOk")));
        const QStringList keys{ui::help_keys::navigace, ui::help_keys::drawer,
                               ui::help_keys::float_help_button};
        for (const QString& key : keys) {
            ASSERT_TRUE(shown(QStringLiteral("tourOverlay")));
            EXPECT_EQ(text(QStringLiteral("tourBubbleText")), ui::homeHelpText(key));
            screen->settle();
            snap(QStringLiteral("tour_") + key);
            screen->click(screen->find(QStringLiteral("tourNext")));
        }
        EXPECT_TRUE(pumpUntil([&] { return !visible(QStringLiteral("tourOverlay")); }));
        EXPECT_TRUE(holder().checkTimerRunning());
        EXPECT_EQ(option(QStringLiteral("Tarvik2FirstHelp")), QStringLiteral("1"));
        // The onboarding's message, when it is still there, stands over the floating buttons.
        closeMessageBar();
    }

    // The search field takes a word without its diacritics and without capitals.
    void findCustomer() {
        click(QStringLiteral("kartySearch"));
        screen->type(QStringLiteral("kubicek"));
        ASSERT_TRUE(screen->waitUntil([&] { return holder().visibleKarty()->count() == 1; }));
        EXPECT_TRUE(item(QStringLiteral("kartaRow_") + kKarta));
        snap(QStringLiteral("search"));
    }

    // In the wide window the card opens beside the list.
    void openCard() {
        click(QStringLiteral("kartaRow_") + kKarta);
        ASSERT_TRUE(screen->waitUntil([&] { return text(QStringLiteral("kartaJmeno")) == kKarta; }));
        idKarty = holder().state().selectedKartaId.value_or(-1);
        ASSERT_GT(idKarty, 0);
        screen->settle();
        snap(QStringLiteral("card"));
    }

    // The card's new reminder: its text, tomorrow picked in the date picker, saved; the card lists it.
    void addReminderForTomorrow() {
        click(QStringLiteral(u"kartaTab_Upomínky"));
        const qsizetype before = run(DB::getPoznamky({.karta = karta(idKarty)})).size();
        click(QStringLiteral("fab_new_pozn"));
        pageShown(QStringLiteral("editPoznamkaPage"));
        EXPECT_EQ(text(QStringLiteral("poznamkaHeading")), kKarta);
        ASSERT_TRUE(
            screen->waitUntil([&] { return item(QStringLiteral("poznamkaText"))->hasActiveFocus(); }));
        screen->type(kReminder);
        click(QStringLiteral("poznamkaDate"));
        ASSERT_TRUE(item(QStringLiteral("datePickerDialog")));
        screen->settle();
        click(QStringLiteral("day_") + kTomorrow);
        snap(QStringLiteral("reminder_date"));
        click(QStringLiteral("datePickerOk"));
        EXPECT_TRUE(screen->waitUntil([&] { return !screen->find(QStringLiteral("datePickerDialog")); }));
        EXPECT_EQ(text(QStringLiteral("poznamkaDate")), QStringLiteral(u"čtvrtek, 2. května 2024"));
        snap(QStringLiteral("reminder"));
        click(QStringLiteral("editPoznamkaSave"));
        ASSERT_TRUE(screen->waitUntil([&] { return screen->pageDepth() == 1; }));
        screen->waitForPages();
        ASSERT_TRUE(screen->waitUntil(
            [&] { return run(DB::getPoznamky({.karta = karta(idKarty)})).size() == before + 1; }));
        // The card's list shows the reminder among its rows.
        EXPECT_TRUE(
            rowWith(QStringLiteral("kartaDetailPane"), QStringLiteral("poznRow"), [](QQuickItem* row) {
                return row->property("modelData").toMap().value("text").toString() == kReminder;
            }));
        snap(QStringLiteral("card_reminder"));
    }

    // The visible item of that name inside another one.
    static QQuickItem* inside(QQuickItem* parent, const QString& name) {
        return test::childNamed(parent, name);
    }
    // Presses the counter's plus of a product row of the order editor `times` times.
    void plus(qint64 vyrId, int times) {
        const QString name = QStringLiteral("vyrobek_%1").arg(vyrId);
        QQuickItem* row = inView(QStringLiteral("vyrobkyList"), [&] { return screen->find(name); });
        ASSERT_TRUE(row) << vyrId;
        for (int i = 0; i < times; ++i)
            screen->click(inside(row, QStringLiteral("countPlus")));
    }
    bool gone(const QString& name) {
        return screen->waitUntil([&] {
            QQuickItem* i = screen->find(name);
            return !i || !i->isVisible();
        });
    }

    // A new order from the card in the order editor: products of two categories by their counters'
    // plus, a discount, a delivery date and another wholesaler; saved.
    void takeOrder() {
        click(QStringLiteral(u"kartaTab_Objednávky"));
        const QList<Objednavka> before = run(DB::getObjednavky({.karta = karta(idKarty)}));
        click(QStringLiteral("fab_new_objed"));
        pageShown(QStringLiteral("editObjednavkaPage"));
        EXPECT_EQ(text(QStringLiteral("objednavkaJmeno")), kKarta);
        EXPECT_EQ(text(QStringLiteral("tileZavozValue")), QStringLiteral(u"středa, 1. května 2024"));
        click(QStringLiteral(u"kategorie_Praní"));
        ASSERT_NO_FATAL_FAILURE(plus(1, 2));
        ASSERT_NO_FATAL_FAILURE(plus(3, 1));
        snap(QStringLiteral("order_prani"));
        click(QStringLiteral(u"kategorie_Mytí nádobí"));
        ASSERT_NO_FATAL_FAILURE(plus(15, 3));

        click(QStringLiteral("tileCenaButton"));
        ASSERT_TRUE(item(QStringLiteral("dialogSleva")));
        click(QStringLiteral("quick_5"));
        click(QStringLiteral("dialogOk"));
        ASSERT_TRUE(gone(QStringLiteral("dialogSleva")));
        click(QStringLiteral("tileZavozButton"));
        ASSERT_TRUE(item(QStringLiteral("datePickerDialog")));
        screen->settle();
        click(QStringLiteral("day_") + kZavoz);
        click(QStringLiteral("datePickerOk"));
        ASSERT_TRUE(gone(QStringLiteral("datePickerDialog")));
        EXPECT_EQ(text(QStringLiteral("tileZavozValue")), QStringLiteral(u"pátek, 3. května 2024"));
        click(QStringLiteral("tileVOButton"));
        ASSERT_TRUE(item(QStringLiteral("dialogPickSel")));
        screen->settle();
        click(QStringLiteral("pickSelRow1"));
        ASSERT_TRUE(gone(QStringLiteral("dialogPickSel")));
        EXPECT_EQ(text(QStringLiteral("tileVOValue")), QStringLiteral(u"Velkoobchod Vysočina"));
        click(QStringLiteral(u"kategorie_Přehled zboží"));
        screen->settle();
        snap(QStringLiteral("order_taken"));

        click(QStringLiteral("editObjednavkaSave"));
        ASSERT_TRUE(gone(QStringLiteral("editObjednavkaPage")));
        screen->waitForPages();
        QList<Objednavka> after;
        ASSERT_TRUE(screen->waitUntil([&] {
            after = run(DB::getObjednavky({.karta = karta(idKarty)}));
            return after.size() == before.size() + 1;
        }));
        for (const Objednavka& o : after)
            if (std::none_of(before.begin(), before.end(),
                             [&](const Objednavka& b) { return b.id_objed() == o.id_objed(); }))
                order = run(DB::loadFullObjed(o, false));
        ASSERT_TRUE(order);
        // The card lists the new order, unsent.
        EXPECT_TRUE(
            rowWith(QStringLiteral("kartaDetailPane"), QStringLiteral("objedRow"), [&](QQuickItem* row) {
                return row->property("modelData").toMap().value("id").toLongLong() == order->id_objed();
            }));
        screen->settle();
        snap(QStringLiteral("card_order"));
    }

    // The order opened from the send tab, one more product added and saved: the card beside the list
    // shows the new price without any other reload.
    void editFromSendTab() {
        openTab(QStringLiteral("tabOdesilani"), QStringLiteral("uploadObjednavkyPage"));
        QQuickItem* row =
            rowWith(QStringLiteral("uploadList"), QStringLiteral("uploadRow"),
                    [&](QQuickItem* r) { return r->property("id_objed").toLongLong() == order->id_objed(); });
        ASSERT_TRUE(row);
        screen->click(row);
        pageShown(QStringLiteral("editObjednavkaPage"));
        click(QStringLiteral(u"kategorie_Mytí nádobí"));
        ASSERT_NO_FATAL_FAILURE(plus(15, 1));
        click(QStringLiteral("editObjednavkaSave"));
        ASSERT_TRUE(gone(QStringLiteral("editObjednavkaPage")));
        screen->waitForPages();
        const qint64 before = order->cena();
        ASSERT_TRUE(screen->waitUntil([&] {
            order = run(DB::loadFullObjed(
                run(DB::getObjednavky({.ids = QList<qint64>{order->id_objed()}})).first(), false));
            return order->cena() != before;
        }));

        openTab(QStringLiteral("tabKarty"), QStringLiteral("kartyTab"));
        QQuickItem* shown =
            rowWith(QStringLiteral("kartaDetailPane"), QStringLiteral("objedRow"), [&](QQuickItem* r) {
                return r->property("modelData").toMap().value("id").toLongLong() == order->id_objed();
            });
        ASSERT_TRUE(shown);
        EXPECT_TRUE(screen->waitUntil([&] {
            return shown->property("modelData").toMap().value("cena").toLongLong() == order->cena();
        }));
        screen->settle();
        snap(QStringLiteral("card_edited_from_send"));
    }

    // The send tab: the order marked by its box and sent; it leaves the tab and its badge.
    void sendOrder() {
        openTab(QStringLiteral("tabOdesilani"), QStringLiteral("uploadObjednavkyPage"));
        const qsizetype unsent = holder().state().objednavky.size();
        EXPECT_EQ(badge(QStringLiteral("tabOdesilani")), QString::number(unsent));
        QQuickItem* row =
            rowWith(QStringLiteral("uploadList"), QStringLiteral("uploadRow"),
                    [&](QQuickItem* r) { return r->property("id_objed").toLongLong() == order->id_objed(); });
        ASSERT_TRUE(row);
        EXPECT_EQ(row->property("kartaJmeno").toString(), kKarta);
        screen->click(test::childNamed(row, QStringLiteral("uploadCheck")));
        ASSERT_TRUE(screen->waitUntil([&] {
            return text(QStringLiteral("oznacenoText")) == QStringLiteral("Označeno 1 / %1").arg(unsent);
        }));
        EXPECT_EQ(item(QStringLiteral("sendButton"))->property("label").toString(),
                  QStringLiteral("Odeslat 1 obj."));
        snap(QStringLiteral("send_marked"));
        click(QStringLiteral("sendButton"));
        ASSERT_TRUE(screen->waitUntil([&] { return holder().state().objednavky.size() == unsent - 1; }));
        ASSERT_TRUE(screen->waitUntil([&] { return holder().state().snack.has_value(); }));
        EXPECT_EQ(holder().state().snack->text(), QStringLiteral("Úspěšně odesláno!"));
        EXPECT_EQ(badge(QStringLiteral("tabOdesilani")), QString::number(unsent - 1));
        screen->settle();
        snap(QStringLiteral("sent"));
        closeMessageBar();
    }

    // Back on the cards tab, the card shows the order confirmed, without any other reload.
    void seeConfirmedOnCard() {
        openTab(QStringLiteral("tabKarty"), QStringLiteral("kartyTab"));
        EXPECT_EQ(text(QStringLiteral("kartaJmeno")), kKarta);
        QQuickItem* row =
            rowWith(QStringLiteral("kartaDetailPane"), QStringLiteral("objedRow"), [&](QQuickItem* r) {
                return r->property("modelData").toMap().value("id").toLongLong() == order->id_objed();
            });
        ASSERT_TRUE(row);
        EXPECT_TRUE(
            screen->waitUntil([&] { return row->property("modelData").toMap().value("stav").toInt() == 1; }));
        const QString index = row->objectName().mid(QStringLiteral("objedRow").size());
        EXPECT_TRUE(screen->waitUntil([&] { return visible(QStringLiteral("objedStorno") + index); }));
        screen->settle();
        snap(QStringLiteral("card_confirmed"));

        // The representative synchronises, which brings the day's changes to the server.
        click(QStringLiteral("syncStatusButton"));
        ASSERT_TRUE(pumpUntil([&] {
            return !holder().state().isSyncing && holder().state().snack &&
                   holder().state().snack->text().startsWith(QStringLiteral("Synchronizace dokončena."));
        }));
        screen->settle();
        snap(QStringLiteral("synchronised"));
        closeMessageBar();
    }

    // The report of May: the order in its week and in the month's turnover; then the report is sent.
    void seeAndSendReport() {
        openTab(QStringLiteral("tabVykaz"), QStringLiteral("vykazPage"));
        ASSERT_TRUE(screen->waitUntil([&] { return holder().state().vypis.has_value(); }));
        const QString price = misc::fmtCenaShort(order->cena() * (100 - kSleva) / 100);
        click(QStringLiteral("vykazTab18"));
        screen->settle();
        const QStringList week = tableTexts(QStringLiteral("vykazWeekTable"));
        EXPECT_TRUE(week.contains(kKarta)) << qPrintable(week.join(" | "));
        EXPECT_TRUE(week.contains(price)) << qPrintable(week.join(" | "));
        snap(QStringLiteral("report_week"));
        click(QStringLiteral("vykazTabCelkem"));
        screen->settle();
        const QStringList turnover = tableTexts(QStringLiteral("vykazSumTable"));
        EXPECT_TRUE(turnover.contains(price)) << qPrintable(turnover.join(" | "));
        snap(QStringLiteral("report_turnover"));
        click(QStringLiteral("fabOdeslatVykaz"));
        ASSERT_TRUE(screen->waitUntil([&] {
            return holder().state().snack &&
                   holder().state().snack->text() ==
                       QStringLiteral("Výkaz úspěšně odeslán. Do několika minut Vám přijde na mail.");
        }));
        screen->settle();
        snap(QStringLiteral("report_sent"));
        closeMessageBar();
    }

    // The done flags of the reminders the calendar marks on a day.
    QVariantList dayDots(const QString& iso) {
        QQuickItem* cell = screen->find(QStringLiteral("planDay_") + iso);
        return cell ? cell->property("info").toMap().value("dots").toList() : QVariantList();
    }

    // The planner: the card's reminder marked on tomorrow; a reminder without a card planned on a
    // day picked in the calendar, then marked done in the day's list.
    void planReminderAndMarkDone() {
        openTab(QStringLiteral("tabPlanovac"), QStringLiteral("planovacPage"));
        EXPECT_TRUE(screen->waitUntil([&] { return dayDots(kTomorrow).contains(false); }))
            << qPrintable(QVariant(dayDots(kTomorrow)).toString());
        click(QStringLiteral("planDay_") + kPlannedDay);
        ASSERT_TRUE(screen->waitUntil([&] {
            return text(QStringLiteral("planDayTitle")) == QStringLiteral(u"čtvrtek, 9. května 2024");
        }));
        snap(QStringLiteral("planner_day"));
        click(QStringLiteral("newPoznBezKarty"));
        pageShown(QStringLiteral("editPoznamkaPage"));
        EXPECT_EQ(text(QStringLiteral("poznamkaHeading")), QStringLiteral("Bez karty"));
        EXPECT_EQ(text(QStringLiteral("poznamkaDate")), QStringLiteral(u"čtvrtek, 9. května 2024"));
        ASSERT_TRUE(
            screen->waitUntil([&] { return item(QStringLiteral("poznamkaText"))->hasActiveFocus(); }));
        screen->type(kPlanned);
        snap(QStringLiteral("planner_reminder"));
        click(QStringLiteral("editPoznamkaSave"));
        ASSERT_TRUE(screen->waitUntil([&] { return screen->pageDepth() == 1; }));
        screen->waitForPages();
        // The default list style shows the day as a table at this width; done by the row's button.
        ASSERT_TRUE(item(QStringLiteral("planDayList"))->property("asTable").toBool());
        const QString prefix = QStringLiteral("planRow");
        QQuickItem* row = rowWith(QStringLiteral("planDayList"), prefix, [](QQuickItem* r) {
            return r->property("poznamka").toString() == kPlanned;
        });
        ASSERT_TRUE(row);
        snap(QStringLiteral("planner_planned"));
        click(QStringLiteral("planDone") + row->objectName().mid(prefix.size()));
        const auto plannedStav = [&] {
            for (const Poznamka& p : run(DB::getPoznamky({.date_from = kPlannedDay, .date_to = kPlannedDay})))
                if (p.poznamka() == kPlanned)
                    return p.stav();
            return qint64(-1);
        };
        ASSERT_TRUE(screen->waitUntil([&] { return plannedStav() == 1; }));
        EXPECT_TRUE(screen->waitUntil([&] { return dayDots(kPlannedDay).contains(true); }));
        screen->settle();
        snap(QStringLiteral("planner_done"));
    }

    // Opens the drawer by the menu button and presses one of its entries; the drawer closes.
    void fromDrawer(const QString& entry, const QString& shot = {}) {
        click(QStringLiteral("menuButton"));
        QQuickItem* drawer = item(QStringLiteral("homeDrawer"));
        ASSERT_TRUE(drawer);
        QObject* popup = drawer->parent();
        ASSERT_TRUE(screen->waitUntil([&] { return popup->property("opened").toBool(); }));
        screen->settle();
        if (!shot.isEmpty())
            snap(shot);
        click(entry);
        ASSERT_TRUE(screen->waitUntil([&] { return !popup->property("visible").toBool(); }));
    }

    // A new wholesaler in the list's editor, saved by Enter in its last field.
    void addWholesaler() {
        pageShown(QStringLiteral("velkoobchodyPage"));
        snap(QStringLiteral("wholesalers"));
        click(QStringLiteral("velkoobchodyAdd"));
        pageShown(QStringLiteral("editVelkoobchodPage"));
        ASSERT_TRUE(
            screen->waitUntil([&] { return item(QStringLiteral("velkoobchodJmeno"))->hasActiveFocus(); }));
        screen->type(kWholesaler);
        click(QStringLiteral("velkoobchodMail"));
        screen->type(kWholesalerMail);
        snap(QStringLiteral("wholesaler_editor"));
        screen->key(Qt::Key_Return);
        ASSERT_TRUE(item(QStringLiteral("velkoobchodCard_") + kWholesaler));
        screen->waitForPages();
        snap(QStringLiteral("wholesaler_added"));
        screen->key(Qt::Key_Escape);
        ASSERT_TRUE(screen->waitUntil([&] { return screen->pageDepth() == 1 && !holder().lane().busy(); }));
        screen->waitForPages();
    }

    // The appearance page: "Tmavý" redraws the program dark.
    void switchToDark() {
        pageShown(QStringLiteral("nastaveniVzhleduPage"));
        click(QStringLiteral(u"segment_Tmavý"));
        ASSERT_TRUE(screen->waitUntil([&] { return screen->theme().dark(); }));
        screen->settle();
        snap(QStringLiteral("appearance_dark"));
        screen->key(Qt::Key_Escape);
        ASSERT_TRUE(screen->waitUntil([&] { return screen->pageDepth() == 1; }));
        screen->waitForPages();
        snap(QStringLiteral("home_dark"));
    }
};

TEST_F(RepresentativesDay, FromTheFirstStartToTheDarkThemeWithTheMouseAndTheKeys) {
    startServer();
    ASSERT_NO_FATAL_FAILURE(logIn());
    ASSERT_NO_FATAL_FAILURE(welcomeAndTour());
    ASSERT_NO_FATAL_FAILURE(findCustomer());
    ASSERT_NO_FATAL_FAILURE(openCard());
    ASSERT_NO_FATAL_FAILURE(addReminderForTomorrow());
    ASSERT_NO_FATAL_FAILURE(takeOrder());
    ASSERT_NO_FATAL_FAILURE(editFromSendTab());
    ASSERT_NO_FATAL_FAILURE(sendOrder());
    ASSERT_NO_FATAL_FAILURE(seeConfirmedOnCard());
    ASSERT_NO_FATAL_FAILURE(seeAndSendReport());
    ASSERT_NO_FATAL_FAILURE(planReminderAndMarkDone());
    ASSERT_NO_FATAL_FAILURE(fromDrawer(QStringLiteral("drawerVelkoobchody"), QStringLiteral("drawer")));
    ASSERT_NO_FATAL_FAILURE(addWholesaler());
    ASSERT_NO_FATAL_FAILURE(fromDrawer(QStringLiteral("drawerVzhled")));
    ASSERT_NO_FATAL_FAILURE(switchToDark());
    EXPECT_TRUE(screen->unnamedControls().isEmpty()) << qPrintable(screen->unnamedControls().join(", "));

    // The day in the database.
    const QList<Poznamka> reminders = run(DB::getPoznamky({.karta = karta(idKarty)}));
    const auto reminder = std::find_if(reminders.begin(), reminders.end(),
                                       [](const Poznamka& p) { return p.poznamka() == kReminder; });
    ASSERT_NE(reminder, reminders.end());
    EXPECT_EQ(reminder->date_final(), kTomorrow);
    EXPECT_EQ(reminder->stav(), 0);

    const QList<Poznamka> planned = run(DB::getPoznamky({.date_from = kPlannedDay, .date_to = kPlannedDay}));
    const auto done = std::find_if(planned.begin(), planned.end(),
                                   [](const Poznamka& p) { return p.poznamka() == kPlanned; });
    ASSERT_NE(done, planned.end());
    EXPECT_EQ(done->stav(), 1);
    EXPECT_FALSE(done->karta().has_value());

    ASSERT_TRUE(order);
    const QList<Objednavka> found = run(DB::getObjednavky({.ids = QList<qint64>{order->id_objed()}}));
    ASSERT_EQ(found.size(), 1);
    const Objednavka stored = run(DB::loadFullObjed(found.first(), false));
    EXPECT_EQ(stored.stav(), 1);
    EXPECT_EQ(stored.karta().jmeno(), kKarta);
    EXPECT_EQ(stored.sleva(), kSleva);
    EXPECT_EQ(stored.date_zavozu(), kZavoz);
    // Three of product 15 taken on the card, one more added from the send tab.
    EXPECT_EQ(stored.zbozi(), std::optional(Zbozi{{1, 2}, {3, 1}, {15, 4}}));
    EXPECT_EQ(stored.cena(), 2 * 14990 + 14990 + 4 * 3490);
    EXPECT_EQ(stored.velkoobchod().jmeno(), QStringLiteral(u"Velkoobchod Vysočina"));

    QStringList wholesalers;
    for (const Velkoobchod& vo : run(DB::getVOs({.enabledOnly = true})))
        wholesalers << vo.jmeno() + QLatin1Char(' ') + vo.mail();
    EXPECT_TRUE(wholesalers.contains(kWholesaler + QLatin1Char(' ') + kWholesalerMail))
        << qPrintable(wholesalers.join(", "));
    EXPECT_EQ(option(QStringLiteral("Tarvik2AppTheme")), QStringLiteral("1"));

    // The server received the order once and the report once.
    const std::vector<nlohmann::json> sent = requests(QStringLiteral("confirm_OBJED"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].at("Objednavky").size(), 1u) << sent[0].dump();
    EXPECT_NE(sent[0].dump().find(kKarta.toStdString()), std::string::npos) << sent[0].dump();
    EXPECT_EQ(requests(QStringLiteral("generate_vypis_unpickled")).size(), 1u);
    // The synchronisation brought the reminder, the order and its confirmation, each once.
    std::map<std::string, int> added = serverKinds();
    for (const auto& [kind, n] : demoKinds)
        added[kind] -= n;
    EXPECT_EQ(added["pozn.new"], 1);
    EXPECT_EQ(added["order.new"], 1);
    EXPECT_EQ(added["order.confirm"], 1);
    EXPECT_TRUE(journal().isEmpty()) << qPrintable(journal().join('\n'));
}

} // namespace
