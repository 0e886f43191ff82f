// The monthly report as it reaches the stand-in server: every table cell of a small December.
#include "app/vypis_export.h"
#include "core/misc/money.h"

#include "app_fixture.h"
#include "core/remote/devserver_fixture.h"
#include "vykaz_month.h"

using test::Devserver;
using test::run;

namespace {

using nlohmann::json;

// Background and text colours as hex RGB strings. A plain cell is kWhite behind kBlack text.
const char* const kWhite = "#ffffff";
const char* const kBlack = "#000000";
const char* const kGrey = "#d3d3d3";
const char* const kYellow = "#ffff66";
const char* const kCyan = "#00ffff";
const char* const kRed = "#ff0000";

// One exported cell as a JSON object with its column span, a row span of 1 and its two colours.
// With the defaults it is a white, single-column cell with black text.
json cell(const std::string& text, const char* background = kWhite, int span = 1,
          const char* foreground = kBlack) {
    return json{{"text", text},
                {"column_span", span},
                {"row_span", 1},
                {"background", background},
                {"foreground", foreground}};
}
// Red text on white, as used for the order prices and the "Celkem" totals.
json red(const std::string& text) {
    return cell(text, kWhite, 1, kRed);
}
// An amount with a no-break space before Kč; kc("285") gives "285 Kč".
std::string kc(const char* amount) {
    return std::string(amount) + "\u00a0Kč";
}
// Formats hundredths with the production formatter, for rows whose values the test reads from the
// Vypis instead of spelling them out.
std::string cena(qint64 hundredths) {
    return misc::fmtCena(hundredths).toStdString();
}

class VypisExportTest : public test::AppTest {
protected:
    void SetUp() override {
#ifndef TARVIK_DEV_CA
        // Without TARVIK_DEV_CA the skip ends SetUp before AppTest::SetUp runs, so no fixture is
        // built.
        GTEST_SKIP() << "needs a build that trusts the development authority (TARVIK_DEV_CA)";
#endif
        AppTest::SetUp();
        serverUrl = Devserver::url();
    }

    // What the server received as the report of the last sendVykaz by `user`.
    static json sentReport(const std::string& user) {
        // Keeps the last matching call, so the newest report by that user wins. The first item of
        // the first parameter is the user name.
        std::optional<json> last;
        for (const json& line : Devserver::calls())
            if (line.at("method") == "generate_vypis_unpickled" && line.at("params")[0][0] == user)
                last = line;
        // When nothing was sent, the caller gets a null JSON value. Its size is 0, so the size
        // assertions that follow fail.
        EXPECT_TRUE(last);
        return last ? last->at("params")[1].at("VypisDataV2Unpickled") : json();
    }
};

TEST_F(VypisExportTest, TheServerReceivesEveryCellOfTheMonth) {
    // Starts logged in as dana, the name sentReport then searches for.
    AppCubit& c = makeCubit(startState({{"Username", "dana"}, {"PassSha512", DB::hashPassword("heslo")}}));
    const Vypis vypis = test::VykazMonth().vypis();
    run(c.sendVykaz(app::getVypisExport(vypis)));
    const json sent = sentReport("dana");
    ASSERT_EQ(sent.size(), 4u); // weeks 1, 49, 50 and the summary

    // Week 1 of the next year holds the order of 30 December; weeks come ascending by number.
    const json header = json::array({cell("#"), cell("Návštěva"), cell("Karta"), cell("Cena Zák."),
                                     cell("Velkoobchod"), cell("SLEVA"), cell("Závoz")});
    // A grey row spanning all seven columns separates the header, the orders and the total.
    const json separator = json::array({cell("", kGrey, 7)});
    // Week 1 lists five rows but has a row_count of 4, because every table counts its rows minus
    // one. Delta's 300.00 less 5% gives the 285.
    EXPECT_EQ(
        sent[0],
        (json{{"name", "1. týden v roce"},
              {"table_export",
               {{"row_count", 4},
                {"column_count", 7},
                {"data",
                 json::array(
                     {header, separator,
                      json::array({cell("1"), cell("29. 12. 2025", kYellow), cell("Delta", kYellow),
                                   red(kc("285")), cell("Jitřenka"), cell("5%"), cell("30. 12. 2025")}),
                      separator, json::array({cell(""), cell(""), red("Celkem"), red(kc("285"))})})}}}}));

    // Week 49: two orders, numbered in the statement's order; a discount of 0 still shows "0%"; the
    // discounted 200.50 is 190.475, truncated.
    const json& week49 = sent[1].at("table_export").at("data");
    // Week 49 has the header, a separator, two orders, a separator and the total: six rows, so
    // row_count is 5.
    EXPECT_EQ(sent[1].at("name"), "49. týden v roce");
    EXPECT_EQ(sent[1].at("table_export").at("row_count"), 5);
    EXPECT_EQ(week49[2][0], cell("1"));
    EXPECT_EQ(week49[2][5], cell("0%"));
    EXPECT_EQ(week49[3][2], cell("Beta market", kYellow));
    // 20050 hundredths less 5% is 19047.5 hundredths. The half is dropped, giving 190.47.
    EXPECT_EQ(week49[3][3], red(kc("190.47")));
    // The week total is 1000 plus 190.47.
    EXPECT_EQ(week49[5], json::array({cell(""), cell(""), red("Celkem"), red(kc("1190.47"))}));

    // The summary: one column per wholesaler and discount, headed by the bare name, in name and
    // discount order; an empty cell where a key has no orders that week.
    const json& summary = sent[3];
    EXPECT_EQ(summary.at("year"), 2025);
    EXPECT_EQ(summary.at("month"), 12);
    const json& table = summary.at("table_export");
    // Two fixed columns plus one per key: Jitřenka at 0%, Jitřenka at 5% and Morvane.
    EXPECT_EQ(table.at("column_count"), 5);
    const json& rows = table.at("data");
    // The summary keeps the same rule: row_count is the number of rows minus one.
    EXPECT_EQ(table.at("row_count"), json(rows.size() - 1));
    EXPECT_EQ(rows[0], json::array({cell("Týden"), cell("Obrat"), cell("Jitřenka"), cell("Jitřenka"),
                                    cell("Morvane")}));
    // Week 1 holds only Delta's 285, which falls under Jitřenka at 5%.
    EXPECT_EQ(rows[1], json::array({cell("1."), cell(kc("285")), cell(""), cell(kc("285")), cell("")}));
    EXPECT_EQ(rows[2], json::array({cell("49."), cell(kc("1190.47")), cell(kc("1000")), cell(kc("190.47")),
                                    cell("")}));
    EXPECT_EQ(rows[3], json::array({cell("50."), cell(kc("500")), cell(""), cell(""), cell(kc("500"))}));
    // The per-key totals are shown in cyan. Jitřenka at 5% is 190.47 + 285 = 475.47, and the whole
    // month is 1000 + 475.47 + 500 = 1975.47.
    EXPECT_EQ(rows[4], json::array({red("Celkem"), red(kc("1975.47")), cell(kc("1000"), kCyan),
                                    cell(kc("475.47"), kCyan), cell(kc("500"), kCyan)}));
    // A blank white row spans all five columns.
    EXPECT_EQ(rows[5], json::array({cell("", kWhite, 5)}));
    // The heading's two parts span 2 and 3 columns, which together fill the five.
    EXPECT_EQ(rows[6], json::array({cell("VYÚČTOVÁNÍ", kGrey, 2),
                                    cell(marzovnikLabel(vypis.marzovnik()).toStdString(), kGrey, 3)}));
    EXPECT_EQ(rows[7], json::array({red("Marže"), red("Sleva"), red("Obrat"), red("Provize")}));
    const QList<OdmenaRow>& vyuctovani = vypis.vyuctovani();
    // Ten rows surround the settlement rows. Rows 0 to 7 are the three weeks, the totals, the
    // blank row, the heading and the column names. The grey row and the final total follow the
    // settlement rows.
    ASSERT_EQ(rows.size(), 10u + vyuctovani.size());
    qint64 sum = 0;
    qint64 odmena = 0;
    for (qsizetype i = 0; i < vyuctovani.size(); ++i) {
        const OdmenaRow& r = vyuctovani[i];
        // Each settlement row shows its margin and discount as percentages, then its turnover and
        // its commission.
        EXPECT_EQ(rows[8 + i],
                  json::array({cell(std::to_string(r.marze) + "%"), cell(std::to_string(r.sleva) + "%"),
                               cell(cena(r.sum)), cell(cena(r.odmena))}));
        sum += r.sum;
        odmena += r.odmena;
    }
    // The settlement turnovers add up to the month's 1975.47, written here in hundredths.
    EXPECT_EQ(sum, 197547);
    EXPECT_EQ(rows[8 + vyuctovani.size()], json::array({cell("", kGrey, 5)}));
    // The final row leaves the discount column empty and totals the turnover and the commission.
    EXPECT_EQ(rows[9 + vyuctovani.size()],
              json::array({red("Celkem"), cell(""), red(cena(sum)), red(cena(odmena))}));
}

TEST_F(VypisExportTest, AMonthWithoutOrdersSendsOnlyTheSummary) {
    AppCubit& c = makeCubit(startState({{"Username", "dana"}, {"PassSha512", DB::hashPassword("heslo")}}));
    // With no orders, only the summary is sent, with just the week and turnover columns. Its seven
    // rows give a row_count of 6.
    run(c.sendVykaz(app::getVypisExport(Vypis(2025, 3, QList<Objednavka>{}))));
    const json sent = sentReport("dana");
    ASSERT_EQ(sent.size(), 1u);
    const json& table = sent[0].at("table_export");
    EXPECT_EQ(table.at("column_count"), 2);
    EXPECT_EQ(table.at("row_count"), 6);
    const json& rows = table.at("data");
    EXPECT_EQ(rows[0], json::array({cell("Týden"), cell("Obrat")}));
    // With no weeks, the totals row follows the header directly and shows 0.
    EXPECT_EQ(rows[1], json::array({red("Celkem"), red(kc("0"))}));
    EXPECT_EQ(rows[2], json::array({cell("", kWhite, 2)}));
    EXPECT_EQ(rows[4], json::array({red("Marže"), red("Sleva"), red("Obrat"), red("Provize")}));
    EXPECT_EQ(rows[5], json::array({cell("", kGrey, 2)}));
    EXPECT_EQ(rows[6], json::array({red("Celkem"), cell(""), red(kc("0")), red(kc("0"))}));
}

// A plain TEST, so it runs without the development server and reads getVypisExport's result
// directly.
TEST(VypisExport, AnOrderWithoutAVisitTimeHasAnEmptyVisitDate) {
    test::VykazMonth month;
    const Objednavka o = month.order(9, QStringLiteral("Bez data"), month.jitrenka, month.napoje, 0, 1000,
                                     QStringLiteral("2025-12-02"), 0);
    const remote::XmlRpcList maps = app::getVypisExport(Vypis(2025, 12, QList<Objednavka>{o}));
    const remote::XmlRpcList& data =
        maps.at(0).asStruct().at(u"table_export").asStruct().at(u"data").asList();
    // Row 2 is the first order row, after the header and the separator. A visit time of 0 leaves
    // column 1 empty, while column 6 still shows the delivery date.
    EXPECT_EQ(data.at(2).asList().at(1).asStruct().at(u"text").asString(), QString());
    EXPECT_EQ(data.at(2).asList().at(6).asStruct().at(u"text").asString(), QStringLiteral("2. 12. 2025"));
}

} // namespace
