#pragma once

#include "convergence_tables.h"

#include "core/oplog/value.h"

#include <QString>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace conv {

// Every operation the devices recorded, and what the tables must show after all of them met: for
// every register the write of the greatest stamp (ts, then origin), deleted entities gone unless a
// later write on them or on a child revives them, children of cards that are not shown left out, one
// wholesaler row per name showing the newest wholesaler of that name.
// A model of its own, independent of the merge code.
class Ledger {
public:
    // Throws std::logic_error for an opid recorded before.
    void add(const synchro::Op& op, const QString& text);

    const std::set<QString>& gids() const { return m_gids; }
    std::size_t size() const { return m_ops.size(); }
    const std::map<QString, QString>& textsByOpid() const { return m_texts; }
    std::set<QString> opidsOf(const QString& gid) const;

    struct Expected {
        Tables tables;
        std::set<QString> shownOrders;
    };
    Expected expected() const;

    // Wholesaler names that more than one wholesaler carried at some point, and the built-in ones
    // among them.
    struct SharedNames {
        int all = 0;
        int builtIn = 0;
    };
    SharedNames sharedVoNames() const;

private:
    std::vector<synchro::Op> m_ops;
    std::map<QString, QString> m_texts;
    std::set<QString> m_gids;
};

} // namespace conv
