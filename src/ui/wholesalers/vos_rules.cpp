/*
 * Holds the stateless rules behind the wholesaler list and its editor: how a drag becomes a move
 * index, where a dragged row lands and how the rows beside it shift, how a record goes to and from
 * a QVariantMap for the pages, and what the editor form shows and hands back. VelkoobchodForm
 * keeps the record as opened and lays only the touched fields over it in current(), so changed()
 * compares against what was loaded.
 */
#include "ui/wholesalers/vos_rules.h"

#include <algorithm>
#include <cmath>

namespace ui {

// Count 3, row 0 dropped at 2 gives {0, 3}; row 2 dropped at 0 gives {2, 0}, since moving up needs
// no correction.
std::optional<VisibleMove> visibleMove(qsizetype taken, qsizetype dropped, qsizetype count) {
    if (taken < 0 || taken >= count || dropped < 0 || dropped >= count || taken == dropped)
        return std::nullopt;
    // Further down, the slot counted before the row is taken out lies one beyond where it ends.
    return VisibleMove{taken, dropped > taken ? dropped + 1 : dropped};
}

qsizetype dropRow(qsizetype taken, double offset, double pitch, qsizetype count) {
    if (count <= 0)
        return 0;
    // The drag is rounded to whole rows: pitch 40 and offset 70 make 1.75, which rounds to 2, so
    // row 1 lands on 3 and is then clamped to count - 1. A pitch of 0 or less means no movement.
    const qsizetype rows = pitch > 0 ? qsizetype(std::lround(offset / pitch)) : 0;
    return std::clamp<qsizetype>(taken + rows, 0, count - 1);
}

// Moving row 1 down to 3 gives -1 to rows 2 and 3; moving row 3 up to 1 gives 1 to rows 1 and 2;
// every other row, and the taken one, gives 0.
int shiftOf(qsizetype row, qsizetype taken, qsizetype dropped) {
    if (row == taken)
        return 0;
    if (taken < dropped && row > taken && row <= dropped)
        return -1;
    if (dropped < taken && row >= dropped && row < taken)
        return 1;
    return 0;
}

// The keys must match the ones velkoobchodFromVariant reads back.
QVariantMap velkoobchodToVariant(const Velkoobchod& vo) {
    return {
        {QStringLiteral("id"), vo.id()},
        {QStringLiteral("jmeno"), vo.jmeno()},
        {QStringLiteral("priorita"), vo.priorita()},
        {QStringLiteral("enabled"), vo.enabled()},
        {QStringLiteral("mail"), vo.mail()},
        {QStringLiteral("marze"), vo.marze()},
        {QStringLiteral("output_flags"), vo.output_flags()},
        {QStringLiteral("tyden"), vo.tyden()},
    };
}

std::optional<Velkoobchod> velkoobchodFromVariant(const QVariant& value) {
    const QVariantMap map = value.toMap();
    // A value that is not a map converts to an empty map and fails here; only id and jmeno are
    // required.
    if (!map.contains(QStringLiteral("id")) || !map.contains(QStringLiteral("jmeno")))
        return std::nullopt;
    // A missing numeric key reads as an invalid QVariant and so becomes 0.
    const auto integer = [&map](const char* key) { return map.value(QLatin1String(key)).toLongLong(); };
    return Velkoobchod(VelkoobchodFields{.id = integer("id"),
                                         .jmeno = map.value(QStringLiteral("jmeno")).toString(),
                                         .priorita = integer("priorita"),
                                         .enabled = integer("enabled"),
                                         .mail = map.value(QStringLiteral("mail")).toString(),
                                         .marze = integer("marze"),
                                         .output_flags = integer("output_flags"),
                                         .tyden = integer("tyden")});
}

Velkoobchod newVelkoobchodTemplate() {
    // id -1 and priorita -1 stand for a record not yet stored; a new wholesaler starts enabled.
    return Velkoobchod(VelkoobchodFields{.id = -1, .priorita = -1, .enabled = 1});
}

QStringList tydenLabels() {
    return {QStringLiteral("Pondělí"), QStringLiteral("Úterý"), QStringLiteral("Středa"),
            QStringLiteral("Čtvrtek"), QStringLiteral("Pátek"), QStringLiteral("Sobota"),
            QStringLiteral("Neděle")};
}

// tyden and podMorvane start unset, so the stored values stay until the user touches them.
VelkoobchodForm VelkoobchodForm::of(const Velkoobchod& vo, QSet<QString> otherNames) {
    return VelkoobchodForm{.opened = vo,
                           .otherNames = std::move(otherNames),
                           .jmeno = vo.jmeno(),
                           .mail = vo.mail(),
                           .marze = vo.marze()};
}

qint64 VelkoobchodForm::shownTyden() const {
    // A stored 9 shows as 6 and a stored -2 as 0; the stored value itself is not changed.
    return std::clamp<qint64>(tyden.value_or(opened.tyden()), 0, 6);
}

bool VelkoobchodForm::shownPodMorvane() const {
    return podMorvane.value_or(opened.output_flags() == VelkoobchodFlags::Morvane);
}

// The checks run in this order, so an empty name hides the other messages; the long-name text is
// only a warning and does not block canSave.
QString VelkoobchodForm::jmenoError() const {
    if (jmeno.isEmpty())
        return QStringLiteral("Jméno nesmí být prázdné!");
    if (jmeno.size() > 12)
        return QStringLiteral("Pozor, dlouhé jméno, nemusí se celé vejít do TO.");
    if (otherNames.contains(jmeno))
        return QStringLiteral("Velkoobchod s tímto jménem už existuje");
    return {};
}

// Length is not checked, so a 13-character name can still be saved.
bool VelkoobchodForm::canSave() const {
    return !jmeno.isEmpty() && !otherNames.contains(jmeno);
}

Velkoobchod VelkoobchodForm::current() const {
    const bool storedPod = opened.output_flags() == VelkoobchodFlags::Morvane;
    qint64 flags = opened.output_flags();
    // Flags change only when the switch was touched and differs from the stored state. Switching
    // on sets exactly Morvane and drops every other bit; switching off clears only the Morvane
    // bits.
    if (podMorvane && *podMorvane != storedPod)
        flags = *podMorvane ? VelkoobchodFlags::Morvane : flags & ~VelkoobchodFlags::Morvane;
    // A chosen day is clamped into 0 … 6; an untouched day goes as nullopt.
    return opened.copyWith(
        {.jmeno = jmeno,
         .mail = mail,
         .marze = marze,
         .output_flags = flags,
         .tyden = tyden ? std::optional<qint64>(std::clamp<qint64>(*tyden, 0, 6)) : std::nullopt});
}

} // namespace ui
