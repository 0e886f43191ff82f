#pragma once

#include "core/data_models/record_hash.h"
#include "core/data_models/velkoobchod.h"

#include <QList>
#include <QString>

// Key of the statement's commission sums: the wholesaler's margin, the order's discount and whether the
// wholesaler is the firm's own.
class MarzeSlevaMorvane {
public:
    MarzeSlevaMorvane(qint64 marze, qint64 sleva, bool isFirm)
        : m_marze(marze)
        , m_sleva(sleva)
        , m_isFirm(isFirm) {}

    qint64 marze() const { return m_marze; }
    qint64 sleva() const { return m_sleva; }
    bool isFirm() const { return m_isFirm; }

    friend bool operator==(const MarzeSlevaMorvane&, const MarzeSlevaMorvane&) = default;

private:
    qint64 m_marze;
    qint64 m_sleva;
    bool m_isFirm;
};

inline size_t qHash(const MarzeSlevaMorvane& key, size_t seed = 0) noexcept {
    return qHashMulti(seed, key.marze(), key.sleva(), key.isFirm());
}

// One commission row of the statement; sum and odmena in hundredths.
struct OdmenaRow {
    qint64 marze = 0;
    qint64 sleva = 0;
    bool isFirm = false;
    qint64 sum = 0;
    qint64 odmena = 0;

    friend bool operator==(const OdmenaRow&, const OdmenaRow&) = default;
};

// A version of the commission table and the first month it applies to.
struct OdmenaVersion {
    int month = 0;
    int version = 0;
    int year = 0;

    friend bool operator==(const OdmenaVersion&, const OdmenaVersion&) = default;
};

// The versions of the commission table, newest first.
const QList<OdmenaVersion>& odmenaVersions();

// The oldest version, which applies when no other does.
inline constexpr OdmenaVersion ODMENA_DEFAULT{5, 1, 2012};

// The version that applies to a month: the newest that starts in that month or before.
OdmenaVersion odmenaVersionEntryFor(int year, int month);

// The wholesaler counts as the firm's own only when its flag word is exactly the firm's flag.
inline bool isFirm(const Velkoobchod& velkoobchod) {
    return velkoobchod.output_flags() == VelkoobchodFlags::Morvane;
}

// The commission of one sum (hundredths) under a version of the commission table.
OdmenaRow calcOdmena(const MarzeSlevaMorvane& key, qint64 sum, int version);

// "Maržovník platný od 1.<month>.<year>", or "" for the default version.
QString marzovnikLabel(const OdmenaVersion& version);

TARVIK_STD_HASH(MarzeSlevaMorvane)
