# Compiles through ccache when it is installed. Paths under the checkout are hashed relative to it
# and the build folder is left out of the hash, so that a fresh clone in another folder of the same
# machine takes the objects an earlier build of the same sources made. A definition that holds an
# absolute path of the checkout belongs on the one source that reads it, or every object of its
# target would differ between clones.
option(TARVIK_CCACHE "Compile through ccache when it is installed" ON)
set(TARVIK_CCACHE_MAXSIZE "20G" CACHE STRING "Size of the compiler cache (both build trees and the fuzz tree fit)")
find_program(TARVIK_CCACHE_PROGRAM ccache)
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH tarvik_checkout)
if(TARVIK_CCACHE AND TARVIK_CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER
    ${CMAKE_COMMAND} -E env
    CCACHE_BASEDIR=${tarvik_checkout}
    CCACHE_NOHASHDIR=1
    CCACHE_SLOPPINESS=include_file_mtime,include_file_ctime
    CCACHE_MAXSIZE=${TARVIK_CCACHE_MAXSIZE}
    ${TARVIK_CCACHE_PROGRAM})
endif()
