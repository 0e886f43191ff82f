/*
 * Tests Karta (reading and writing rows, flags, equality, text fields) and Poznamka, which is read
 * together with an optional Karta. Rows come from kartaRow and poznamkaRow. A missing key or an
 * unreadable value must raise RecordError rather than fall back to a default. NULL or absent
 * optional columns read as an empty string or zero.
 */
#include "core/data_models/karta.h"
#include "core/data_models/poznamka.h"
#include "core/data_models/record_error.h"
#include "core/misc/clock.h"

#include "core/misc/qt_printers.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace {

// Collects column names in the row's own order, so tests can pin the order that toMap writes.
QStringList columnNames(const data::Row& row) {
    QStringList names;
    for (const auto& [name, value] : row.columns())
        names.append(name);
    return names;
}

// Only flags varies between callers. tel2 is NULL, while tel3, dod_adr, vedouci and poznamka are
// absent, to test both kinds of gap.
data::Row kartaRow(data::SqlValue flags) {
    return data::Row{
        {"id_karty", qint64(4)},
        {"jmeno", QString("Pekárna U Mostu")},
        {"ico", QString("123")},
        {"tel1", QString("777")},
        {"tel2", data::SqlValue()},
        {"fak_adr", QString("Brno")},
        {"time_upraveno", qint64(1700000000)},
        {"flags", std::move(flags)},
    };
}

// Worked bits: 0b1010 | 0b0101 = 0b1111, and 0b1010 without 0b0010 = 0b1000. Setting Vykaz turns
// 0b1010 into 0b1011, so Vykaz is bit 0. Default is the same value as Vykaz.
TEST(KartaFlags, BitOperations) {
    const KartaFlags f(0b1010);
    EXPECT_EQ(f.withInt(0b0101).bits(), 0b1111);
    EXPECT_EQ(f.without(0b0010).bits(), 0b1000);
    EXPECT_EQ(f.withBitSetTo(KartaFlags::Vykaz, true).bits(), 0b1011);
    EXPECT_EQ(KartaFlags(0b1011).withBitSetTo(KartaFlags::Vykaz, false).bits(), 0b1010);
    EXPECT_EQ(KartaFlags(KartaFlags::Default), KartaFlags(KartaFlags::Vykaz));
}

TEST(Karta, FromMapDefaultsAndFlags) {
    // A NULL flags column reads as the default, which has Vykaz set. An explicit 0 stays 0.
    const Karta nullFlags = Karta::fromMap(kartaRow(data::SqlValue()));
    EXPECT_TRUE(nullFlags.flags().has(KartaFlags::Vykaz));
    EXPECT_FALSE(Karta::fromMap(kartaRow(qint64(0))).flags().has(KartaFlags::Vykaz));
    EXPECT_EQ(nullFlags.tel2(), "");    // NULL
    EXPECT_EQ(nullFlags.vedouci(), ""); // missing
    EXPECT_DOUBLE_EQ(nullFlags.time_upraveno(), 1700000000.0);
    // A row holding only the key reads time_upraveno as 0.
    EXPECT_DOUBLE_EQ(Karta::fromMap(data::Row{{"id_karty", qint64(1)}}).time_upraveno(), 0.0);
    EXPECT_EQ(nullFlags.lastObjed(), std::nullopt);
}

TEST(Karta, MissingKeyIsLoggedAndFails) {
    test::LogCapture log;
    // A row without id_karty throws, and the log line carries the row's contents, including its
    // name. A NULL key throws as well.
    EXPECT_THROW(Karta::fromMap(data::Row{{"jmeno", QString("Bez klíče")}}), RecordError);
    EXPECT_TRUE(log.joined().contains("Bez klíče")) << log.joined().toStdString();
    EXPECT_THROW(Karta::fromMap(data::Row{{"id_karty", data::SqlValue()}}), RecordError);
}

TEST(Karta, UnreadableValueFailsInsteadOfDefaulting) {
    data::Row row = kartaRow(qint64(1));
    // A text value in the integer flags column throws instead of reading as 0.
    row.set("flags", QString("many"));
    EXPECT_THROW(Karta::fromMap(row), RecordError);
}

TEST(Karta, EqualityIgnoresLastObjedAndFollowsFlagBits) {
    const Karta a = Karta::fromMap(kartaRow(qint64(1)));
    // b differs only in lastObjed, which equality ignores. qHash and std::hash must both agree
    // with that.
    const Karta b = Karta::fromMap(kartaRow(qint64(1)), QDateTime(QDate(2024, 5, 1), QTime()));
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_EQ(std::hash<Karta>()(a), std::hash<Karta>()(b));
    EXPECT_NE(a, Karta::fromMap(kartaRow(qint64(3))));

    KartaFields other = a.fields();
    // A one-second change in time_upraveno makes the cards unequal. The set therefore holds 2,
    // because a and b collapse into one entry.
    other.time_upraveno += 1;
    EXPECT_NE(a, Karta(other));
    const std::unordered_set<Karta> set = {a, b, Karta(other)};
    EXPECT_EQ(set.size(), 2u);
}

TEST(Karta, ToMapColumnOrderAndRoundTrip) {
    const Karta k = Karta::fromMap(kartaRow(qint64(0)));
    EXPECT_EQ(columnNames(k.toMap()),
              (QStringList{"id_karty", "jmeno", "ico", "tel1", "tel2", "tel3", "dod_adr", "fak_adr",
                           "vedouci", "poznamka", "time_upraveno", "flags"}));
    const data::Row row = k.toMap();
    // The time is read from an integer but always written back as a real. The row still reads back
    // to an equal card.
    EXPECT_EQ(*row.find(u"time_upraveno"), data::SqlValue(1700000000.0)); // written as a real
    EXPECT_EQ(*row.find(u"flags"), data::SqlValue(qint64(0)));
    EXPECT_EQ(Karta::fromMap(row), k);
    // dropId leaves out only the key column.
    EXPECT_FALSE(k.toMap({.dropId = true}).has(u"id_karty"));
}

TEST(Karta, EmptyCardIsNewEditedNowWithDefaultFlags) {
    // The clock is set in microseconds, so 1,714,566,600,500,000 reads back as 1,714,566,600.5
    // seconds.
    misc::ManualClock clock(1'714'566'600'500'000);
    misc::ScopedClock scope(clock);
    const data::Row row = Karta::empty().toMap({.dropId = true});
    // 11 columns are the 12 written by toMap minus id_karty. Each of the 9 labelled text fields is
    // written as an empty string, not NULL.
    EXPECT_EQ(row.size(), 11u);
    for (const auto& [key, label] : Karta::fieldLabels())
        EXPECT_EQ(*row.find(key), data::SqlValue(QString())) << key.toStdString();
    EXPECT_EQ(*row.find(u"time_upraveno"), data::SqlValue(1'714'566'600.5));
    EXPECT_EQ(*row.find(u"flags"), data::SqlValue(qint64(1)));
    EXPECT_EQ(Karta::empty().id_karty(), -1);
}

TEST(Karta, FieldLabelsInScreenOrder) {
    // The label order differs from the toMap column order.
    EXPECT_EQ(Karta::fieldLabels().keys(), (QList<QString>{"jmeno", "ico", "dod_adr", "fak_adr", "vedouci",
                                                           "poznamka", "tel1", "tel2", "tel3"}));
    EXPECT_EQ(Karta::fieldLabels().value("ico"), QStringLiteral(u"IČO"));
    EXPECT_EQ(Karta::fieldLabels().value("jmeno"), QStringLiteral(u"Název karty"));
}

TEST(Karta, TextFieldsAndBack) {
    const Karta k = Karta::fromMap(kartaRow(qint64(1)));
    // The names passed are excluded. The remaining keys follow the toMap column order, not the
    // label order.
    const Karta::TextFields withoutName = k.textFields({"jmeno"});
    EXPECT_EQ(withoutName.keys(),
              (QList<QString>{"ico", "tel1", "tel2", "tel3", "dod_adr", "fak_adr", "vedouci", "poznamka"}));

    const Karta back = Karta::fromTextFields(k.id_karty(), k.flags(), k.textFields(), k.time_upraveno());
    EXPECT_EQ(back, k);
    // fromTextFields needs every text field, so a map without jmeno throws.
    EXPECT_THROW(Karta::fromTextFields(1, k.flags(), withoutName, 0), RecordError);
}

// Reminders

const Karta karta = Karta::fromMap(kartaRow(qint64(1)));

data::Row poznamkaRow(double timeZadano) {
    return data::Row{{"id_pozn", qint64(9)},
                     {"id_karty", qint64(4)},
                     {"poznamka", QString("Zavolat")},
                     {"time_zadano", timeZadano},
                     {"date_final", QString("2024-05-01")},
                     {"stav", data::SqlValue()}};
}

TEST(Poznamka, FromMapAndEquality) {
    const Poznamka a = Poznamka::fromMap(karta, poznamkaRow(10));
    // A NULL stav reads as 0. date_final is parsed into a QDateTime built from that date and
    // QTime().
    EXPECT_EQ(a.stav(), 0);
    EXPECT_EQ(a.parsedDate(), QDateTime(QDate(2024, 5, 1), QTime()));

    const Poznamka laterEntered = Poznamka::fromMap(karta, poznamkaRow(99));
    // time_zadano (10 against 99) is ignored by equality and hashing, but the card is not.
    EXPECT_EQ(a, laterEntered);
    EXPECT_EQ(qHash(a), qHash(laterEntered));

    const Poznamka noCard = Poznamka::fromMap(std::nullopt, poznamkaRow(10));
    EXPECT_NE(a, noCard);
    EXPECT_EQ(noCard, Poznamka::fromMap(std::nullopt, poznamkaRow(10)));
    // A row without id_pozn throws.
    EXPECT_THROW(Poznamka::fromMap(karta, data::Row{{"poznamka", QString("x")}}), RecordError);
}

TEST(Poznamka, ToMapWritesNullForNoCard) {
    const Poznamka p = Poznamka::fromMap(std::nullopt, poznamkaRow(10));
    const data::Row row = p.toMap();
    // With no card, the id_karty column is still written, as NULL. With a card, it holds the
    // card's id, 4.
    EXPECT_EQ(columnNames(row),
              (QStringList{"id_pozn", "id_karty", "poznamka", "time_zadano", "stav", "date_final"}));
    ASSERT_TRUE(row.find(u"id_karty"));
    EXPECT_TRUE(data::isNull(*row.find(u"id_karty")));
    EXPECT_EQ(*Poznamka::fromMap(karta, poznamkaRow(1)).toMap().find(u"id_karty"), data::SqlValue(qint64(4)));
    EXPECT_FALSE(p.toMap({.dropId = true}).has(u"id_pozn"));
    EXPECT_EQ(Poznamka::fromMap(std::nullopt, row), p);
}

TEST(Poznamka, EmptyIsDueTodayUnlessADateIsGiven) {
    misc::ManualClock clock;
    // At 23:30 on 9 March, date_final is still "2024-03-09", taken from the clock's date.
    clock.setDateTime(QDateTime(QDate(2024, 3, 9), QTime(23, 30)));
    misc::ScopedClock scope(clock);
    const Poznamka today = Poznamka::empty();
    EXPECT_EQ(today.id_pozn(), -1);
    EXPECT_EQ(today.date_final(), "2024-03-09");
    EXPECT_EQ(today.karta(), std::nullopt);
    EXPECT_DOUBLE_EQ(today.time_zadano(), misc::time());

    // The options set the due date and the card together. Both default to today and no card.
    const Poznamka dated = Poznamka::empty({.date = QDateTime(QDate(2024, 12, 24), QTime()), .karta = karta});
    EXPECT_EQ(dated.date_final(), "2024-12-24");
    EXPECT_EQ(dated.karta(), karta);
}

TEST(Poznamka, FromRowsPairsCardsAndRows) {
    const QList<data::Row> rows = {poznamkaRow(1), poznamkaRow(2), poznamkaRow(3)};
    // One record per row, in row order: the third record has time 3.
    const QList<Poznamka> forOne = Poznamka::forKartaFromRows(karta, rows);
    ASSERT_EQ(forOne.size(), 3);
    EXPECT_DOUBLE_EQ(forOne[2].time_zadano(), 3);

    const QList<std::optional<Karta>> karty = {karta, std::nullopt};
    // Cards and rows are paired by position. Two cards with three rows give two records and drop
    // the third row, while more cards than rows throws.
    const QList<Poznamka> paired = Poznamka::fromRowsWithKarty(karty, rows);
    ASSERT_EQ(paired.size(), 2);
    EXPECT_EQ(paired[0].karta(), karta);
    EXPECT_EQ(paired[1].karta(), std::nullopt);
    EXPECT_DOUBLE_EQ(paired[1].time_zadano(), 2);

    const QList<std::optional<Karta>> tooMany = {karta, karta, karta, karta};
    EXPECT_THROW(Poznamka::fromRowsWithKarty(tooMany, rows), RecordError);
}

} // namespace
