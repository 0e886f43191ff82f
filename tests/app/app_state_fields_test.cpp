// Every field of APP_STATE_FIELDS, one by one: copyWith takes it, the diff names it alone, and the
// holder notifies exactly the property that shows it.
#include "app_fixture.h"

#include <QMetaEnum>

#include <set>
#include <type_traits>

namespace {

// A value that differs from the given one, of the same type.
bool other(bool value) {
    // Each other() returns a value unequal to its argument of the same type, so assigning it
    // always changes the field under test.
    return !value;
}
int other(int value) {
    return value + 1;
}
qint64 other(qint64 value) {
    return value + 1;
}
QString other(const QString& value) {
    return value + QStringLiteral("x");
}
QDateTime other(const QDateTime& value) {
    // addDays on an invalid date stays invalid, so an invalid value is replaced by a fixed valid
    // date instead.
    return value.isValid() ? value.addDays(1) : QDateTime(QDate(2024, 5, 3), QTime(0, 0));
}
template <typename E>
requires std::is_enum_v<E> E other(E value) {
    const QList<app::EnumValue<E>>& values = app::enumValues<E>();
    // Steps to the next enumerator and wraps around. With three values, the one at index 2 becomes
    // the one at index 0.
    return values[(app::enumIndex(value) + 1) % values.size()].value;
}
Snack other(const Snack& value) {
    return Snack(Snack::Kind::GoodSnack, value.text() + QStringLiteral("x"));
}
SyncStatus other(const SyncStatus& value) {
    return SyncStatus(value.text() + QStringLiteral("x"));
}
Vypis other(const Vypis& value) {
    return Vypis(value.year() + 1, 1, QList<Objednavka>());
}
db::KartaMap other(db::KartaMap value) {
    // Ids start at 1000 plus the current size, so an empty map gains id 1000, which does not clash
    // with the small ids the tests use.
    const qint64 id = 1000 + value.size();
    value.insert(id, Karta(KartaFields{.id_karty = id, .jmeno = QStringLiteral("Nová karta")}));
    return value;
}
QList<qint64> other(QList<qint64> value) {
    value.append(1000 + value.size());
    return value;
}
QSet<qint64> other(QSet<qint64> value) {
    value.insert(1000 + value.size());
    return value;
}
QList<Poznamka> other(QList<Poznamka> value) {
    value.append(
        Poznamka(PoznamkaFields{.id_pozn = 1000 + value.size(), .date_final = QStringLiteral("2024-05-02")}));
    return value;
}
QList<Objednavka> other(QList<Objednavka> value) {
    value.append(Objednavka(ObjednavkaFields{.id_objed = 1000 + value.size()}));
    return value;
}
template <typename T> std::optional<T> other(const std::optional<T>& value) {
    // An absent optional becomes a default T, so the field goes from absent to present. A present
    // one becomes other() of its value.
    return value ? other(*value) : T();
}

// A state built from a fixed date, so no expectation here depends on the clock in use.
AppState startOfMay() {
    const QDateTime first(QDate(2024, 5, 1), QTime(0, 0));
    return AppState(first, QStringLiteral("2.0.0"), first);
}

// A set holding only this field's bit, which changedFields must return exactly.
AppStateFields only(AppStateField field) {
    AppStateFields fields;
    fields.set(std::size_t(field));
    return fields;
}

// Checks that copyWith takes a change to this one member, that the diff names only this field, and
// that the result compares unequal to the starting state.
template <typename T>
void expectTaken(const char* name, AppStateField field, T AppState::*member,
                 app::fields::ChangeOf<T> AppStateChanges::*change) {
    SCOPED_TRACE(name);
    const AppState before = startOfMay();
    const T given = other(before.*member);
    AppStateChanges changes;
    changes.*change = given;
    const AppState after = before.copyWith(changes);
    EXPECT_TRUE(after.*member == given);
    EXPECT_EQ(changedFields(before, after), only(field));
    EXPECT_NE(after, before);
}

// After the taken check, makes the field present, then passes a value together with the null flag.
// The field must end up absent, and the diff must still name only this field.
template <typename T>
void expectCleared(const char* name, AppStateField field, T AppState::*member,
                   app::fields::ChangeOf<T> AppStateChanges::*change, bool AppStateChanges::*nullFlag) {
    SCOPED_TRACE(name);
    expectTaken(name, field, member, change);
    AppStateChanges given;
    given.*change = other(startOfMay().*member);
    const AppState present = startOfMay().copyWith(given);
    ASSERT_TRUE(present.*member);
    AppStateChanges cleared = given; // the null flag wins over the value given with it
    cleared.*nullFlag = true;
    const AppState after = present.copyWith(cleared);
    EXPECT_FALSE(after.*member);
    EXPECT_EQ(changedFields(present, after), only(field));
}

// APP_STATE_FIELDS calls one of the three macros for each field, by the field's kind. Fixed fields
// must pass through copyWith({}) unchanged, takeable fields are checked by expectTaken, and fields
// with a null flag are also checked by expectCleared.
TEST(AppStateFields, CopyWithTakesEveryFieldAloneAndNullFlagsClearTheirs) {
#define EXPECT_FIXED(Type, name, ...) EXPECT_EQ(startOfMay().copyWith({}).name, startOfMay().name);
#define EXPECT_TAKEN(Type, name, ...)                                                                        \
    expectTaken<Type>(#name, AppStateField::name, &AppState::name, &AppStateChanges::name);
#define EXPECT_CLEARED(Type, name, qml, nullFlag)                                                            \
    expectCleared<Type>(#name, AppStateField::name, &AppState::name, &AppStateChanges::name,                 \
                        &AppStateChanges::nullFlag);
    APP_STATE_FIELDS(EXPECT_FIXED, EXPECT_TAKEN, EXPECT_CLEARED)
#undef EXPECT_FIXED
#undef EXPECT_TAKEN
#undef EXPECT_CLEARED
}

// Checks, field by field, that publishing a change notifies that field's own property once, along
// with any derived property whose value moved.
class AppStateFieldsNotifyTest : public test::AppTest {
protected:
    // Derived values, which notify when they change, whatever field moved them.
    const std::vector<std::string> derived = {"allUnsentSelected", "activePreset"};
    // Collects the signal name of each field checked, so the final loop can require every
    // notifying property to use one of them.
    std::set<QByteArray> fieldSignals;

    // The names of the properties whose NOTIFY signal is `signal`.
    static std::set<std::string> propertiesNotifiedBy(const QObject& object, const QByteArray& signal) {
        std::set<std::string> names;
        const QMetaObject* meta = object.metaObject();
        // Starting at propertyOffset skips inherited properties such as objectName, leaving only
        // the holder's own.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
            if (meta->property(i).notifySignal().name() == signal)
                names.insert(meta->property(i).name());
        return names;
    }

    // Publishes a state in which only this field differs.
    template <typename T>
    void expectOwnSignal(AppCubit& c, test::PropertySignals& notified, const char* name, const char* qml,
                         T AppState::*member) {
        SCOPED_TRACE(name);
        const QByteArray signal = QByteArray(name) + "Changed";
        fieldSignals.insert(signal);
        // The signal is looked up by the name of the field plus "Changed". indexOfSignal needs the
        // full signature with "()". A negative index means the holder has no such signal.
        const int signalIndex = c.metaObject()->indexOfSignal(signal + "()");
        ASSERT_GE(signalIndex, 0);
        QSignalSpy own(&c, c.metaObject()->method(signalIndex));
        // Derived values may change as a side effect of the field. Recording them first shows
        // which ones must also have notified.
        std::map<std::string, QVariant> derivedBefore;
        for (const std::string& property : derived)
            derivedBefore[property] = c.property(property.c_str());

        const T changed = other(c.state().*member);
        notified.reset();
        c.update([&](const AppState& current) {
            AppState next = current;
            next.*member = changed;
            return next;
        });
        EXPECT_TRUE(c.state().*member == changed);
        EXPECT_EQ(own.count(), 1);

        const std::set<std::string> properties = propertiesNotifiedBy(c, signal);
        const QByteArrayView shown(qml);
        // qml selects what the field is shown as: NONE means no property uses this signal, OWN
        // means exactly one property under another name, anything else a property named after the
        // field.
        if (shown == "NONE") {
            EXPECT_TRUE(properties.empty());
        } else if (shown == "OWN") {
            EXPECT_EQ(properties.size(), 1u);
        } else {
            EXPECT_EQ(properties, std::set<std::string>{name});
        }
        // The expected counts are one for each property on this signal, plus one for each derived
        // value that changed. counts() lists only properties that were signalled.
        std::map<std::string, int> expected;
        for (const std::string& property : properties)
            expected[property] = 1;
        for (const std::string& property : derived)
            if (c.property(property.c_str()) != derivedBefore[property])
                expected[property] = 1;
        EXPECT_EQ(notified.counts(), expected);

        // For AS_IS, the property's type must be the field's type, and an enum must be registered
        // with Q_ENUM.
        if (shown == "AS_IS") {
            const QMetaProperty property = c.metaObject()->property(c.metaObject()->indexOfProperty(name));
            EXPECT_EQ(property.metaType(), QMetaType::fromType<T>());
            if constexpr (std::is_enum_v<T>) {
                EXPECT_TRUE(QMetaEnum::fromType<T>().isValid()); // a Q_ENUM, which QML compares by name
            }
        }
    }
};

// Each field is changed in turn on one holder, and stateChanged must fire once per update, equal
// to the number of fields.
TEST_F(AppStateFieldsNotifyTest, ChangingOneFieldNotifiesExactlyItsOwnProperty) {
    AppCubit& c = makeCubit();
    test::PropertySignals notified(c);
    QSignalSpy published(&c, &AppCubit::stateChanged);
    int fields = 0;
#define EXPECT_OWN_SIGNAL(Type, name, qml, ...)                                                              \
    expectOwnSignal<Type>(c, notified, #name, #qml, &AppState::name);                                        \
    ++fields;
    APP_STATE_FIELDS(EXPECT_OWN_SIGNAL, EXPECT_OWN_SIGNAL, EXPECT_OWN_SIGNAL)
#undef EXPECT_OWN_SIGNAL
    EXPECT_EQ(published.count(), fields);

    // Every property that notifies is a field's or a derived value.
    const QMetaObject* meta = c.metaObject();
    // Every property outside the derived list must notify through a signal seen for some field, so
    // no property is left out of the per-field checks.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (std::find(derived.begin(), derived.end(), property.name()) == derived.end()) {
            EXPECT_TRUE(fieldSignals.count(property.notifySignal().name())) << property.name();
        }
    }
}

} // namespace
