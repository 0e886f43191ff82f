#pragma once

// A state whose fields are declared once, in one list, and the holder that shows it to QML.
//
// The list is a macro of three verbs, one field a line:
//
//   #define MY_STATE_FIELDS(FIXED, SET, CLEARABLE)
//       FIXED(Type, name, qml, default...)     never changed by copyWith
//       SET(Type, name, qml, default...)       copyWith replaces it by a value given for it
//       CLEARABLE(Type, name, qml, nullFlag)   ... or makes it absent (a std::optional) by its null flag
//
// `qml` is how the holder shows the field (the property is named as the field, its NOTIFY signal is
// <name>Changed, emitted only when the field changed):
//   AS_IS    a property of the field's own type (plain values and Q_ENUM enumerations)
//   TEXT     a QString, "" when absent
//   VARIANT  a QVariant, empty (undefined in QML) when absent
//   IDS      a QVariantList of the set's keys
//   INT      an int, the value clamped to its range
//   OWN      no generated property: the holder declares its own one (a list model, a count) that
//            notifies with the field's signal
//   NONE     no property at all
//
// Types in the list must not contain a comma outside parentheses (name an alias instead). Q_PROPERTY
// lines and signals are made by moc's own preprocessor, which sees the list through the include path.

#include <QSet>
#include <QVariant>
#include <QVariantList>

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <limits>
#include <optional>
#include <type_traits>

namespace app::fields {

template <typename T> struct Unwrapped { using type = T; };
template <typename T> struct Unwrapped<std::optional<T>> { using type = T; };
// What a change of a field holds: the value itself, also for a field that may be absent.
template <typename T> using ChangeOf = std::optional<typename Unwrapped<T>::type>;

template <typename T> void take(T& field, const ChangeOf<T>& given) {
    if (given)
        field = *given;
}

template <typename T> bool sameValue(const T& a, const T& b) {
    return a == b;
}

template <typename T> QVariant toVariant(const std::optional<T>& value) {
    return value ? QVariant::fromValue(*value) : QVariant();
}

template <typename T> QVariantList toVariantList(const QSet<T>& keys) {
    QVariantList list;
    for (const T& key : keys)
        list << QVariant::fromValue(key);
    return list;
}

template <typename T> int toInt(T value) {
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

template <std::size_t N, typename Field> bool has(const std::bitset<N>& fields, Field field) {
    return fields.test(std::size_t(field));
}

} // namespace app::fields

using app::fields::has;

#define STATE_FIELDS_IGNORE_(...)

// --- The state: its members, its field enumeration and the set of changed fields

#define STATE_FIELDS_MEMBER_(Type, name, qml, ...) Type name{__VA_ARGS__};
#define STATE_FIELDS_MEMBER_ABSENT_(Type, name, qml, nullFlag) Type name{};
// The members of the state, in the list's order.
#define STATE_MEMBERS(LIST) LIST(STATE_FIELDS_MEMBER_, STATE_FIELDS_MEMBER_, STATE_FIELDS_MEMBER_ABSENT_)

#define STATE_FIELDS_ENUMERATOR_(Type, name, ...) name,
#define STATE_FIELDS_ONE_(...) +1
// `enum class Field { ... }` of every field, in the list's order, its number of values, and the set.
#define STATE_FIELD_ENUM(Field, FieldSet, LIST)                                                              \
    enum class Field { LIST(STATE_FIELDS_ENUMERATOR_, STATE_FIELDS_ENUMERATOR_, STATE_FIELDS_ENUMERATOR_) }; \
    inline constexpr std::size_t k##Field##Count =                                                           \
        0 LIST(STATE_FIELDS_ONE_, STATE_FIELDS_ONE_, STATE_FIELDS_ONE_);                                     \
    using FieldSet = std::bitset<k##Field##Count>

#define STATE_FIELDS_MARK_(Type, name, ...) mark(F::name, sameValue(a.name, b.name));
// Defines `FieldSet changedFields(const State&, const State&)`: the fields whose values differ by
// `sameValue(a, b)` as found where this is expanded: app::fields::sameValue (==), brought in by a using
// declaration, and the state's own overloads beside it.
#define STATE_DEFINE_CHANGED_FIELDS(State, Field, FieldSet, LIST)                                            \
    FieldSet changedFields(const State& a, const State& b) {                                                 \
        using F = Field;                                                                                     \
        FieldSet changed;                                                                                    \
        const auto mark = [&changed](Field field, bool same) {                                               \
            if (!same)                                                                                       \
                changed.set(std::size_t(field));                                                             \
        };                                                                                                   \
        LIST(STATE_FIELDS_MARK_, STATE_FIELDS_MARK_, STATE_FIELDS_MARK_)                                     \
        return changed;                                                                                      \
    }

// --- The change set and copyWith

#define STATE_FIELDS_CHANGE_(Type, name, ...) app::fields::ChangeOf<Type> name{};
#define STATE_FIELDS_NULL_FLAG_(Type, name, qml, nullFlag) bool nullFlag = false;
// The members of the change set: an optional value for every field copyWith may change, in the list's
// order, then the null flags in the same order.
#define STATE_CHANGES(LIST)                                                                                  \
    LIST(STATE_FIELDS_IGNORE_, STATE_FIELDS_CHANGE_, STATE_FIELDS_CHANGE_)                                   \
    LIST(STATE_FIELDS_IGNORE_, STATE_FIELDS_IGNORE_, STATE_FIELDS_NULL_FLAG_)

#define STATE_FIELDS_TAKE_(Type, name, ...) app::fields::take<Type>(next.name, changes.name);
#define STATE_FIELDS_CLEAR_(Type, name, qml, nullFlag)                                                       \
    if (changes.nullFlag)                                                                                    \
        next.name.reset();
// Defines `State State::copyWith(const Changes&) const`: what is given replaces the field, and a null
// flag makes its field absent, also when a value is given for it.
#define STATE_DEFINE_COPY_WITH(State, Changes, LIST)                                                         \
    State State::copyWith(const Changes& changes) const {                                                    \
        State next = *this;                                                                                  \
        LIST(STATE_FIELDS_IGNORE_, STATE_FIELDS_TAKE_, STATE_FIELDS_TAKE_)                                   \
        LIST(STATE_FIELDS_IGNORE_, STATE_FIELDS_IGNORE_, STATE_FIELDS_CLEAR_)                                \
        return next;                                                                                         \
    }

// --- The holder: properties, their getters (reading `state()`) and their signals

#define STATE_FIELDS_PROPERTY_(Type, name, qml, ...) STATE_FIELDS_PROPERTY_##qml(Type, name)
#define STATE_FIELDS_PROPERTY_AS_IS(Type, name) Q_PROPERTY(Type name READ name NOTIFY name##Changed)
#define STATE_FIELDS_PROPERTY_TEXT(Type, name) Q_PROPERTY(QString name READ name NOTIFY name##Changed)
#define STATE_FIELDS_PROPERTY_VARIANT(Type, name) Q_PROPERTY(QVariant name READ name NOTIFY name##Changed)
#define STATE_FIELDS_PROPERTY_IDS(Type, name) Q_PROPERTY(QVariantList name READ name NOTIFY name##Changed)
#define STATE_FIELDS_PROPERTY_INT(Type, name) Q_PROPERTY(int name READ name NOTIFY name##Changed)
#define STATE_FIELDS_PROPERTY_OWN(Type, name)
#define STATE_FIELDS_PROPERTY_NONE(Type, name)
// Inside the holder's class, before its first access specifier.
#define STATE_QML_PROPERTIES(LIST)                                                                           \
    LIST(STATE_FIELDS_PROPERTY_, STATE_FIELDS_PROPERTY_, STATE_FIELDS_PROPERTY_)

#define STATE_FIELDS_GETTER_(Type, name, qml, ...) STATE_FIELDS_GETTER_##qml(Type, name)
#define STATE_FIELDS_GETTER_AS_IS(Type, name)                                                                \
    Type name() const {                                                                                      \
        return state().name;                                                                                 \
    }
#define STATE_FIELDS_GETTER_TEXT(Type, name)                                                                 \
    QString name() const {                                                                                   \
        return state().name.value_or(QString());                                                             \
    }
#define STATE_FIELDS_GETTER_VARIANT(Type, name)                                                              \
    QVariant name() const {                                                                                  \
        return app::fields::toVariant(state().name);                                                         \
    }
#define STATE_FIELDS_GETTER_IDS(Type, name)                                                                  \
    QVariantList name() const {                                                                              \
        return app::fields::toVariantList(state().name);                                                     \
    }
#define STATE_FIELDS_GETTER_INT(Type, name)                                                                  \
    int name() const {                                                                                       \
        return app::fields::toInt(state().name);                                                             \
    }
#define STATE_FIELDS_GETTER_OWN(Type, name)
#define STATE_FIELDS_GETTER_NONE(Type, name)
// The public getters of the properties; the holder has `const State& state() const`.
#define STATE_QML_GETTERS(LIST) LIST(STATE_FIELDS_GETTER_, STATE_FIELDS_GETTER_, STATE_FIELDS_GETTER_)

#define STATE_FIELDS_SIGNAL_(Type, name, ...) void name##Changed();
// Under `signals:`: one change signal per field, also for those without a property.
#define STATE_QML_SIGNALS(LIST) LIST(STATE_FIELDS_SIGNAL_, STATE_FIELDS_SIGNAL_, STATE_FIELDS_SIGNAL_)

#define STATE_FIELDS_NOTIFY_(Type, name, ...)                                                                \
    if (has(changed, F::name))                                                                               \
        emit name##Changed();
// Defines `void Holder::notifyFields(const FieldSet& changed)`: the signal of every changed field, in
// the list's order.
#define STATE_DEFINE_NOTIFY_FIELDS(Holder, Field, FieldSet, LIST)                                            \
    void Holder::notifyFields(const FieldSet& changed) {                                                     \
        using F = Field;                                                                                     \
        LIST(STATE_FIELDS_NOTIFY_, STATE_FIELDS_NOTIFY_, STATE_FIELDS_NOTIFY_)                               \
    }
