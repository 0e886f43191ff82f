#pragma once

#include <memory_resource>

namespace synchro {

// The memory of a fold's large temporary tables (fold states' arenas, the index of gids, the texts
// and entities of materialising): blocks given back are kept, up to a bound, for the next request
// of the same size. A fold of a large log takes tens of megabytes; taken from the system afresh each
// time, every page of them costs a fault when first written. Large blocks are asked for on huge
// pages. Safe from any thread.
std::pmr::memory_resource* reusedBlocks();

} // namespace synchro
