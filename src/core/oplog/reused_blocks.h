#pragma once

#include <memory_resource>

namespace synchro {

// The upstream of fold states' arenas: blocks a state gives back are kept, up to a bound, for the
// next state that asks for a block of the same size. A fold of a large log takes tens of megabytes;
// taken from the system afresh each time, every page of them costs a fault when first written.
// Safe from any thread.
std::pmr::memory_resource* reusedBlocks();

} // namespace synchro
