#pragma once

#include "core/oplog/value.h"

#include <cstdint>
#include <vector>

// Seeded generators of operations as devices record them, shared by the tests and the benchmarks.
// Every operation carries "origin", "ts" and "opid"; a device's timestamps strictly increase.
namespace testgen {

// Three devices editing a few cards, reminders, wholesalers and orders at once: timestamps on a
// coarse grid shared by the devices (equal ts across devices are common, some written as whole
// integers), replays of earlier operations, deletes and revivals, catalogue changes with lines
// under current and stale epochs, non-canonical empty values, confirmations (mostly of the content
// the generating device saw) and reopenings.
std::vector<synchro::Op> concurrentOps(std::size_t count, std::uint64_t seed);

// A log as one user's devices build it over time: cards, a reminder and an order with lines per
// card, then edits, line changes, catalogue changes, confirmations, reopenings and deletes. With
// 100,000 operations: 5,000 cards, 5,000 reminders and 5,000 orders.
std::vector<synchro::Op> realisticLog(std::size_t count, std::uint64_t seed);

// Card edits, order lines with custom-product line keys and confirmations with snapshots, in turn.
std::vector<synchro::Op> wireMix(std::size_t count, std::uint64_t seed);

// A new card "Karta n" recorded by another device at 1714000000 + n, with the opid origin:n.
synchro::Op foreignNewCard(int n, const QString& gid, const QString& origin);

} // namespace testgen
