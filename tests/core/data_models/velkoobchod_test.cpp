/*
 * Tests Velkoobchod row reading and writing, copyWith and debug text. It also tests VoSleva, which
 * pairs a wholesaler with a discount, sorts by the name's UTF-16 code units and then by discount,
 * and compares equal only when both the whole wholesaler and the discount match.
 */
#include "core/data_models/record_error.h"
#include "core/data_models/velkoobchod.h"

#include "core/misc/qt_printers.h"

#include <gtest/gtest.h>

#include <QList>

#include <algorithm>

namespace {

Velkoobchod vo(qint64 id, const QString& jmeno) {
    return Velkoobchod(VelkoobchodFields{.id = id, .jmeno = jmeno});
}

TEST(Velkoobchod, FromMapDefaultsAndColumnOrder) {
    const data::Row row{{"id_velkoobchod", qint64(2)},
                        {"jmeno", QString("Makro")},
                        {"marze", data::SqlValue()},
                        {"enabled", qint64(1)},
                        {"mail", data::SqlValue()}};
    // NULL marze and mail read as 0 and an empty string.
    const Velkoobchod v = Velkoobchod::fromMap(row);
    EXPECT_EQ(v.marze(), 0);
    EXPECT_EQ(v.mail(), "");
    EXPECT_EQ(v.enabled(), 1);

    const data::Row written = v.toMap();
    QStringList names;
    for (const auto& [name, value] : written.columns())
        names.append(name);
    // The written order differs from the read row: the key comes last. priorita, output_flags and
    // tyden are written even though the row lacked them.
    EXPECT_EQ(names, (QStringList{"jmeno", "mail", "priorita", "enabled", "marze", "output_flags", "tyden",
                                  "id_velkoobchod"}));
    EXPECT_EQ(Velkoobchod::fromMap(v.toMap()), v);
    // A row without id_velkoobchod throws.
    EXPECT_THROW(Velkoobchod::fromMap(data::Row{{"jmeno", QString("x")}}), RecordError);
}

TEST(Velkoobchod, CopyWithChangesOnlyTheGivenFields) {
    const Velkoobchod v(VelkoobchodFields{.id = 5, .jmeno = "Makro", .priorita = 2, .marze = 20});
    const Velkoobchod changed = v.copyWith({.jmeno = "Metro", .tyden = 4});
    EXPECT_EQ(changed.jmeno(), "Metro");
    EXPECT_EQ(changed.tyden(), 4);
    EXPECT_EQ(changed.id(), 5);
    EXPECT_EQ(changed.marze(), 20);
    EXPECT_EQ(v.copyWith({}), v);
    EXPECT_NE(changed, v);
}

TEST(Velkoobchod, DebugText) {
    const Velkoobchod v(VelkoobchodFields{
        .id = 1, .jmeno = "Morvane", .priorita = 2, .enabled = 1, .mail = "a@b.cz", .marze = 25});
    // The exact text is pinned, including spacing and the unmatched closing brace.
    EXPECT_EQ(v.toString(), "VO<id=1, prio=2, 'Morvane', mail='a@b.cz', 25 0 enabled=1}>");
}

TEST(VoSleva, OrdersByNameCodeUnitsThenDiscount) {
    const VoSleva beta5(vo(1, "Beta"), 5);
    const VoSleva alfa10(vo(2, "Alfa"), 10);
    const VoSleva beta0(vo(1, "Beta"), 0);
    const VoSleva zeta(vo(3, "Zeta"), 0);
    const VoSleva avio(vo(4, QStringLiteral(u"Ávio")), 0);

    EXPECT_GT(beta5.compareTo(alfa10), 0);
    // With equal names, the discount decides: 5 sorts after 0.
    EXPECT_GT(beta5.compareTo(beta0), 0);
    // Á is U+00C1, above Z at U+005A, so by code units Zeta sorts before Ávio.
    EXPECT_LT(zeta.compareTo(avio), 0); // accented letters after all plain ones
    EXPECT_EQ(beta5.compareTo(VoSleva(vo(1, "Beta"), 5)), 0);

    QList<VoSleva> keys = {avio, beta5, zeta, alfa10, beta0};
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (QList<VoSleva>{alfa10, beta0, beta5, zeta, avio}));
}

TEST(VoSleva, EqualityAndHashCoverWholesalerAndDiscount) {
    const VoSleva a(vo(1, "Beta"), 5);
    EXPECT_EQ(a, VoSleva(vo(1, "Beta"), 5));
    EXPECT_EQ(qHash(a), qHash(VoSleva(vo(1, "Beta"), 5)));
    EXPECT_NE(a, VoSleva(vo(1, "Beta"), 6));
    // Changing marze alone makes the pairs unequal, so equality covers the whole wholesaler
    // record.
    EXPECT_NE(a, VoSleva(vo(1, "Beta").copyWith({.marze = 3}), 5));
}

} // namespace
