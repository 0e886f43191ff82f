#pragma once

#include "core/data_models/velkoobchod.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace ui {

// --- The reorderable list

// A move as the wholesaler list's holder takes it: newIndex counts the slots before the moved row is
// taken out (0 … count), so moving the first of three to the end is (0, 3).
struct VisibleMove {
    qsizetype oldIndex;
    qsizetype newIndex;
    friend bool operator==(const VisibleMove&, const VisibleMove&) = default;
};

// The list reports the row taken at `taken` and where it ends once dropped, `dropped`; nothing when
// it stayed in its place or either is outside the count rows.
std::optional<VisibleMove> visibleMove(qsizetype taken, qsizetype dropped, qsizetype count);

// Where the row taken at `taken`, dragged by `offset` pixels, ends among `count` rows `pitch` apart:
// the row whose place its centre is over.
qsizetype dropRow(qsizetype taken, double offset, double pitch, qsizetype count);

// By how many rows `row` makes way while the row taken at `taken` hovers where it would end at
// `dropped`: -1 up, 1 down, 0 none.
int shiftOf(qsizetype row, qsizetype taken, qsizetype dropped);

// --- The editor of one wholesaler

// A wholesaler as the pages hand it on: the record's fields by their names.
QVariantMap velkoobchodToVariant(const Velkoobchod& vo);
// Nothing when it is no such map.
std::optional<Velkoobchod> velkoobchodFromVariant(const QVariant& value);

// The values of a new wholesaler's editor.
Velkoobchod newVelkoobchodTemplate();

// The weekday labels of tyden, 0 Monday … 6 Sunday.
QStringList tydenLabels();

// The editor's fields and their rules. Fields the user did not touch keep the stored value: a stored
// tyden outside 0 … 6 and flag bits beside the firm's stay as they were.
struct VelkoobchodForm {
    Velkoobchod opened;
    QSet<QString> otherNames; // names the wholesaler may not take
    QString jmeno;
    QString mail;
    qint64 marze = 0;
    std::optional<qint64> tyden{};    // chosen in the drop-down
    std::optional<bool> podMorvane{}; // switched

    static VelkoobchodForm of(const Velkoobchod& vo, QSet<QString> otherNames);

    // The drop-down's day: the chosen one, else the stored one brought into 0 … 6.
    qint64 shownTyden() const;
    // The switch: the chosen position, else whether the stored flags are exactly the firm's.
    bool shownPodMorvane() const;
    // The error text under the name field; "" when none.
    QString jmenoError() const;
    bool canSave() const;
    // The wholesaler as the editor would hand it back.
    Velkoobchod current() const;
    bool changed() const { return !(current() == opened); }
};

} // namespace ui
