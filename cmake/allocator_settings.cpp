// jemalloc's settings, read once at its first allocation from this symbol of the executable.
//
// tcache_max: each thread keeps freed blocks of up to 256 KiB for its next allocations. Mesa's
// software renderer allocates and frees blocks of 65 and 142 KiB for every context and frame; past
// the default 32 KiB jemalloc hands them back to the system and zeroes them again page by page,
// which made a window's first frame a fifth slower.
extern "C" {
extern const char* malloc_conf;
const char* malloc_conf = "tcache_max:262144";
}
