# The program's allocator. The fold and its materialising make and drop many small blocks, which
# jemalloc serves about a tenth faster than the C library (docs/performance.md). The sanitized build
# keeps the sanitizers' own allocator.
if(NOT TARVIK_SANITIZE)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(JEMALLOC REQUIRED IMPORTED_TARGET jemalloc)
endif()

# Links the allocator into an executable that runs the program's code as the program does.
function(tarvik_use_allocator target)
  if(TARGET PkgConfig::JEMALLOC)
    target_link_libraries(${target} PRIVATE PkgConfig::JEMALLOC)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/allocator_settings.cpp)
  endif()
endfunction()
