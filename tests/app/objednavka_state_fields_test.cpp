// Every field of OBJEDNAVKA_STATE_FIELDS, one by one: copyWith takes it, the diff names it alone, and
// the holder emits exactly its own signal, which notifies exactly its own property.
#include "katalog_builder.h"

#include "app/objednavka_cubit.h"

#include <QMetaProperty>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

// One category with one product, and two custom lines offered.
TObjed malyKatalog() {
    return test::KatalogBuilder(1, 2)
        .kategorie(1, 0, QStringLiteral("Nápoje"), {test::vyrobek(11, QStringLiteral("Pivo"))})
        .build();
}

// A value that differs from the given one, of the same type.
Objednavka other(const Objednavka& o) {
    // Each other() returns a value of the same type that is sure to differ from its input.
    return o.copyWith({.poznamka = o.poznamka() + QStringLiteral("x")});
}
QList<qint64> other(QList<qint64> ids) {
    ids.append(1000);
    return ids;
}
QString other(const QString& text) {
    return text + QStringLiteral("x");
}
bool other(bool value) {
    return !value;
}
app::KatIndexPtr other(const app::KatIndexPtr& index) {
    // A null index becomes a one-entry index, so even a null input yields a different, non-null
    // value.
    app::KatIndex changed = index ? *index : app::KatIndex();
    changed.insert(1000, QStringLiteral("nova"));
    return std::make_shared<const app::KatIndex>(changed);
}
app::HistoriePtr other(const app::HistoriePtr& data) {
    app::HistorieData changed = data ? *data : app::HistorieData();
    changed.vyrids << 1000;
    return std::make_shared<const app::HistorieData>(changed);
}

// A field set with only this field's position set, in the form changedFields returns.
ObjednavkaStateFields only(ObjednavkaStateField field) {
    ObjednavkaStateFields fields;
    fields.set(std::size_t(field));
    return fields;
}

// Only properties declared by the object's own class are looked at, from propertyOffset on, not
// those inherited from QObject. A property is counted when its notify signal's name equals signal.
std::set<std::string> propertiesNotifiedBy(const QObject& object, const QByteArray& signal) {
    std::set<std::string> names;
    const QMetaObject* meta = object.metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        if (meta->property(i).hasNotifySignal() && meta->property(i).notifySignal().name() == signal)
            names.insert(meta->property(i).name());
    return names;
}

// Checks three things for one field: the diff names only it; update emits its own <name>Changed()
// signal and stateChanged once each; and that signal notifies no property when qml is NONE,
// otherwise exactly the property of the field's name.
template <typename T>
void expectField(ObjednavkaCubit& c, const char* name, const char* qml, ObjednavkaStateField field,
                 T ObjednavkaState::*member) {
    SCOPED_TRACE(name);
    const ObjednavkaState before = c.state();
    const T changed = other(before.*member);
    ObjednavkaState next = before;
    next.*member = changed;
    EXPECT_EQ(changedFields(before, next), only(field));

    const QByteArray signal = QByteArray(name) + "Changed";
    // Looks the signal up by its signature with "()"; the ASSERT stops this field's checks if no
    // such signal is declared.
    const int index = c.metaObject()->indexOfSignal(signal + "()");
    ASSERT_GE(index, 0);
    QSignalSpy own(&c, c.metaObject()->method(index));
    QSignalSpy any(&c, &ObjednavkaCubit::stateChanged);
    c.update([&](const ObjednavkaState&) { return next; });
    EXPECT_EQ(own.count(), 1);
    EXPECT_EQ(any.count(), 1);
    const std::set<std::string> properties = propertiesNotifiedBy(c, signal);
    if (QByteArrayView(qml) == "NONE")
        EXPECT_TRUE(properties.empty());
    else
        EXPECT_EQ(properties, std::set<std::string>{name});
}

} // namespace

TEST(ObjednavkaStateFields, EveryFieldIsTakenAloneAndNotifiesOnlyItself) {
    const ObjednavkaState start = ObjednavkaState::initial(test::objednavka(malyKatalog()), false);
// OBJEDNAVKA_STATE_FIELDS expands each field through one of three macros. Fields given to the
// first are only checked to survive an empty copyWith, and those given to the second must show up
// alone in the diff.
#define EXPECT_KEPT(Type, name, ...) EXPECT_EQ(start.copyWith({}).name, start.name);
#define EXPECT_TAKEN(Type, name, ...)                                                                        \
    {                                                                                                        \
        ObjednavkaStateChanges changes;                                                                      \
        changes.name = other(start.name);                                                                    \
        EXPECT_EQ(changedFields(start, start.copyWith(changes)), only(ObjednavkaStateField::name));          \
    }
// Fields given to the third get the second's check too, and must come out null when their null
// flag is set along with a value.
#define EXPECT_CLEARED(Type, name, qml, nullFlag)                                                            \
    EXPECT_TAKEN(Type, name) {                                                                               \
        ObjednavkaStateChanges changes;                                                                      \
        changes.name = other(start.name);                                                                    \
        changes.nullFlag = true; /* the null flag wins over the value given with it */                       \
        EXPECT_FALSE(start.copyWith(changes).name);                                                          \
    }
    OBJEDNAVKA_STATE_FIELDS(EXPECT_KEPT, EXPECT_TAKEN, EXPECT_CLEARED)
#undef EXPECT_KEPT
#undef EXPECT_TAKEN
#undef EXPECT_CLEARED

    ObjednavkaCubit c(test::objednavka(malyKatalog()), 10, false, ListStyle::tabulka, VyrSort::jmeno);
// Every field goes through expectField; #qml turns the field's qml argument into the text compared
// with "NONE".
#define EXPECT_FIELD(Type, name, qml, ...)                                                                   \
    expectField<Type>(c, #name, #qml, ObjednavkaStateField::name, &ObjednavkaState::name);
    OBJEDNAVKA_STATE_FIELDS(EXPECT_FIELD, EXPECT_FIELD, EXPECT_FIELD)
#undef EXPECT_FIELD
}

TEST(ObjednavkaStateFields, SharedPartsCompareByIdentityThenByContent) {
    const ObjednavkaState a = ObjednavkaState::initial(test::objednavka(malyKatalog()), false);
    ObjednavkaState b = a;
    // A different pointer to an equal index counts as no change both in the diff and in ==.
    b.katIndex = std::make_shared<const app::KatIndex>(*a.katIndex); // an equal copy
    EXPECT_TRUE(changedFields(a, b).none());
    EXPECT_EQ(a, b);
}
