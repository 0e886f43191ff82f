/*
 * Renders an order table from four fixed orders and checks it in both themes at 1200 and 750 px
 * wide. The fixture fits the columns to the window width with objedTableCols, given the orders and
 * three leading columns. It turns each order into a row map of its cells and its state, and hands
 * columns and rows to a test QML page. The tests then read the named cell items: that fitted texts
 * stay on one line, that rows alternate colours, which taps count as a row tap, and that the list
 * scrolls far enough to leave the page's trailing space below the last row.
 */
#include "ui/screen/screen.h"
#include "ui/table/karta_table_qml.h"
#include "ui/table/objed_table.h"
#include "ui/text/font_measurer.h"
#include "ui/theme/my_colors.h"

#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QQuickItem>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cmath>

using namespace ui;

namespace {

// Builds an order with only the fields the table shows. The TO and the wholesaler both get id 1,
// so rows differ only in the names passed. The note defaults to empty.
Objednavka order(qint64 id, QString zavoz, double visit, QString to, QString vo, qint64 cena, qint64 sleva,
                 qint64 stav, QString poznamka = {}) {
    return Objednavka(ObjednavkaFields{
        .id_objed = id,
        .to = TObjed(TObjedFields{.id_to = 1, .jmeno = std::move(to)}),
        .velkoobchod = Velkoobchod(VelkoobchodFields{.id = 1, .jmeno = std::move(vo)}),
        .time_navstevy = visit,
        .date_zavozu = std::move(zavoz),
        .poznamka = std::move(poznamka),
        .stav = stav,
        .sleva = sleva,
        .cena = cena,
    });
}

// A visit time in seconds since the epoch, at quarter past the given hour of a May 2024 day, in
// local time. For example, at(20, 9) is 20 May 2024, 09:15. It is returned as a double to match
// the order's visit field.
double at(int day, int hour) {
    return QDateTime(QDate(2024, 5, day), QTime(hour, 15)).toSecsSinceEpoch();
}

// Orders of one customer as the card page lists them, newest delivery first.
QList<Objednavka> orders() {
    // The four orders exercise the columns in several ways. The first has a TO name with leading
    // spaces and a seven-digit price. The third has a zero visit time. The fourth has an empty
    // delivery date and a long TO name. Discounts run from negative to 20. Only the first and
    // third carry notes, which the fit test relies on.
    return {
        order(7, "2024-05-24", at(20, 9), "  Léto 2024", "Morvane", 1284550, 10, 0,
              "Dovézt do zadního skladu"),
        order(6, "2024-05-10", at(6, 14), "Jaro 2024", "Velkoobchod Plzeň", 98700, 0, 1),
        order(5, "2024-04-26", 0, "Jaro 2024", "Morvane", 4512399, -5, 1,
              "Zdražení podle dohody s vedoucím prodejny"),
        order(4, "", at(2, 10), "Drogerie – celoroční nabídka", "Makro Cash & Carry", 250000, 20, 1),
    };
}

class TableScreen : public ::testing::Test {
protected:
    std::unique_ptr<test::Screen> screen;

    // Each call makes a fresh screen of the given size and theme, replacing any earlier one. It
    // fits the columns to the full width and shows the test page. The fitted columns are kept in
    // m_cols, so a test can later check them with showKartaTable against the same width.
    QQuickItem* open(int width, int appTheme, int height = 600) {
        screen = std::make_unique<test::Screen>(
            test::ScreenOptions{.width = width, .height = height, .appTheme = appTheme});
        const QList<Objednavka> list = orders();
        // The fit takes the orders themselves, so column widths follow their texts. The number
        // column is given the row count, 4.
        const QList<KartaCol> cols =
            objedTableCols(fontMeasurer(), list,
                           {kartaColNumber(int(list.size())), kartaColAkceObjed(), kartaColStav()}, width);
        QVariantList rows;
        for (const Objednavka& o : list)
            rows.append(QVariantMap{{"cells", objedTableCells(o)}, {"stav", o.stav()}});
        m_cols = cols;
        return screen->showPage(test::testQml("CardOrdersPage.qml"),
                                {{"cols", kartaColsToVariant(cols)}, {"rows", rows}});
    }
    QList<KartaCol> m_cols;
};

TEST_F(TableScreen, FittedColumnsHoldTheirTextsOnOneLine) {
    QQuickItem* page = open(1200, 0);
    ASSERT_TRUE(page);
    EXPECT_TRUE(showKartaTable(true, 1200, 656, m_cols));
    for (int row = 0; row < 4; ++row) {
        // The fixed columns of every row must be neither elided nor wrapped onto a second line.
        for (const char* cell : {"zavoz", "navsteva", "to", "vo", "cena", "sleva"}) {
            QQuickItem* text = screen->waitFor(QString::fromLatin1(cell) + QString::number(row));
            ASSERT_TRUE(text);
            EXPECT_FALSE(text->property("truncated").toBool()) << cell << row;
            EXPECT_LE(text->property("lineCount").toInt(), 1) << cell << row;
        }
    }
    // The long note wraps within its flexible column instead.
    EXPECT_EQ(screen->find("poznamka2")->property("lineCount").toInt(), 1);
    EXPECT_TRUE(screen->unnamedControls().isEmpty()) << screen->unnamedControls().join(", ").toStdString();
    screen->screenshot("table_card_orders_light_1200");
}

TEST_F(TableScreen, StripedRowsAndTheTapArea) {
    QQuickItem* page = open(1200, 1);
    ASSERT_TRUE(page);
    // appTheme 1 is the dark theme, since the expected colours come from myDark(). Row 0 takes the
    // base colour and row 1 the stripe.
    QQuickItem* row0 = screen->waitFor("orderRow0");
    QQuickItem* row1 = screen->waitFor("orderRow1");
    ASSERT_TRUE(row0 && row1);
    EXPECT_EQ(row0->property("color").value<QColor>().rgba(), myDark().rowBase);
    EXPECT_EQ(row1->property("color").value<QColor>().rgba(), myDark().rowStripe);
    // 44 px is the least row height accepted, so the row stays large enough to tap.
    EXPECT_GE(row0->height(), 44);

    screen->click(screen->waitFor("number1")); // a leading cell: not the row's tap
    EXPECT_EQ(page->property("tappedRow").toInt(), -1);
    screen->click(screen->waitFor("open1")); // an action of a leading cell
    EXPECT_EQ(page->property("lastAction").toString(), QStringLiteral("open 1"));
    EXPECT_EQ(page->property("tappedRow").toInt(), -1);
    screen->click(screen->waitFor("vo1"));
    EXPECT_EQ(page->property("tappedRow").toInt(), 1);
    // An empty part of a row (its empty note) is the row too.
    QQuickItem* row3 = screen->waitFor("orderRow3");
    // A point 40 px in from the right edge of the last row falls where its empty note would be,
    // and it still reports row 3.
    screen->click(row3, QPointF(row3->width() - 40, row3->height() / 2));
    EXPECT_EQ(page->property("tappedRow").toInt(), 3);
    screen->screenshot("table_card_orders_dark_1200");
}

TEST_F(TableScreen, NarrowWindow) {
    // The columns are fitted again for 750 px. If the check fails, the message prints the table's
    // minimum width.
    QQuickItem* page = open(750, 0);
    ASSERT_TRUE(page);
    // 750 holds the card page's threshold and the columns once TO and VO give way.
    EXPECT_TRUE(showKartaTable(true, 750, 656, m_cols)) << kartaTableMinWidth(m_cols);
    screen->screenshot("table_card_orders_light_750");
}

TEST_F(TableScreen, TheLastRowScrollsClearOfTheTrailingSpace) {
    // A 320 px tall window makes the list short enough that the page's trailing space, not the
    // rows, forces it to scroll.
    ASSERT_TRUE(open(1200, 0, 320));
    QQuickItem* list = screen->waitFor("buildListView");
    ASSERT_TRUE(list);
    const QPointF middle = list->mapToScene(QPointF(list->width() / 2, list->height() / 2));
    // Ten downward wheel notches of 120 units each, with a short pause after each so the list can
    // move. They are sent to the window at the list's centre, so the window routes them to the
    // list.
    for (int turn = 0; turn < 10; ++turn) {
        QWheelEvent wheel(middle, middle, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&screen->window(), &wheel);
        screen->pause(30);
    }
    ASSERT_TRUE(screen->waitUntil([list] { return !list->property("moving").toBool(); }));
    QQuickItem* last = screen->waitFor("orderRow3");
    ASSERT_TRUE(last);
    // The page asks for 140 px after the last row, clear of the floating buttons; the rows alone
    // would fit the list with 48 px to spare and not scroll at all. (The wheel stops 20 px short of
    // the end the list bounds itself to.)
    const auto clearance = [list, last] {
        // The distance from the last row's bottom edge to the list's bottom, in list coordinates.
        // It grows as the list scrolls further.
        return list->height() - last->mapToItem(list, QPointF(0, last->height())).y();
    };
    EXPECT_GE(clearance(), 100);
    // Setting contentY far past the end and then calling returnToBounds makes the list settle at
    // its own bound. There the clearance should equal the page's full 140 px, to within a pixel.
    list->setProperty("contentY", 1000);
    QMetaObject::invokeMethod(list, "returnToBounds");
    EXPECT_TRUE(screen->waitUntil([&clearance] { return std::abs(clearance() - 140) < 1; })) << clearance();
    screen->screenshot("table_card_orders_scrolled_end");
}

} // namespace
