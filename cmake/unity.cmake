# tarvik_unity(<target>)
# Compiles the target's C++ sources in batches: one source of the build tree includes several of
# them, so that the templates and inline functions they share are compiled once a batch instead of
# once a file, which is most of the time a source of this project takes. The batches name their
# sources by paths relative to themselves, so that the compiler cache shares them between clones
# (CMake's own UNITY_BUILD writes absolute paths). A source with definitions of its own, one made by
# the build, or one that another target of the folder compiles too, is compiled alone. The batches
# are made once the folder's CMakeLists.txt has been read, when the sources' properties and the
# folder's other targets are known.
option(TARVIK_UNITY "Compile the sources of a target in batches" ON)
set(TARVIK_UNITY_BATCH 8 CACHE STRING "Sources in one batch")

function(tarvik_unity target)
  if(TARVIK_UNITY)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _tarvik_unity_batches [[${target}]])")
  endif()
endfunction()

function(_tarvik_unity_batches target)
  get_target_property(sources ${target} SOURCES)
  # A source in a batch is marked as a header in the whole folder, so it stays out of a batch when
  # another target of the folder compiles it.
  set(shared "")
  get_directory_property(targets BUILDSYSTEM_TARGETS)
  foreach(other IN LISTS targets)
    if(NOT other STREQUAL target)
      get_target_property(other_sources ${other} SOURCES)
      if(other_sources)
        list(APPEND shared ${other_sources})
      endif()
    endif()
  endforeach()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_unity)
  set(batch "")
  set(count 0)
  set(index 0)
  foreach(source IN LISTS sources)
    get_source_file_property(definitions ${source} COMPILE_DEFINITIONS)
    get_source_file_property(generated ${source} GENERATED)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE path)
    # A source of the build folder was made by the build or is a batch itself (tarvik_qml_batches).
    cmake_path(IS_PREFIX CMAKE_CURRENT_BINARY_DIR "${path}" NORMALIZE in_build)
    if(NOT source MATCHES "\\.cpp$" OR definitions OR generated OR in_build OR source IN_LIST shared)
      continue()
    endif()
    file(RELATIVE_PATH relative ${dir} ${path})
    string(APPEND batch "#include \"${relative}\"\n")
    set_source_files_properties(${source} PROPERTIES HEADER_FILE_ONLY ON)
    math(EXPR count "${count} + 1")
    if(count EQUAL TARVIK_UNITY_BATCH)
      _tarvik_unity_write(${target} ${dir} ${index} "${batch}")
      math(EXPR index "${index} + 1")
      set(batch "")
      set(count 0)
    endif()
  endforeach()
  if(count GREATER 0)
    _tarvik_unity_write(${target} ${dir} ${index} "${batch}")
  endif()
endfunction()

# tarvik_qml_batches(<target>)
# Compiles the byte code that qmlcachegen made of the target's QML files as one translation unit:
# each of those sources is a byte array and a few declarations of its own namespace, and including
# the QML engine's private header is most of its time.
function(tarvik_qml_batches target)
  if(NOT TARVIK_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_qml_unity)
  set(batch "")
  foreach(source IN LISTS sources)
    if(source MATCHES "/\\.rcc/qmlcache/${target}_.*_(qml|js|mjs)\\.cpp$")
      file(RELATIVE_PATH relative ${dir} ${source})
      string(APPEND batch "#include \"${relative}\"\n")
      set_source_files_properties(${source} PROPERTIES HEADER_FILE_ONLY ON)
    endif()
  endforeach()
  if(batch)
    _tarvik_unity_write(${target} ${dir} 0 "${batch}")
    set_source_files_properties(${dir}/batch_0.cpp PROPERTIES SKIP_AUTOGEN ON)
  endif()
endfunction()

function(_tarvik_unity_write target dir index batch)
  # CONFIGURE rewrites the file only when its text changes, so a new configure rebuilds nothing.
  file(CONFIGURE OUTPUT ${dir}/batch_${index}.cpp CONTENT "// Made by cmake/unity.cmake.\n${batch}" @ONLY)
  target_sources(${target} PRIVATE ${dir}/batch_${index}.cpp)
  # GCC takes an included source for a header, and a type of its anonymous namespace in one of its
  # classes for a fault of the header.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_source_files_properties(${dir}/batch_${index}.cpp PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
  endif()
endfunction()
