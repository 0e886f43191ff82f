# tarvik_include_root(<target> <path>)
# Makes the headers of the calling folder reachable as "<path>/..." to <target> and to whatever
# links it, through an include root of their own (a link in the build tree). A target sees only the
# folders of the libraries it links: an include of a layer that is not linked, such as one that
# points upward, fails to compile.
function(tarvik_include_root target path)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  get_filename_component(parent ${root}/${path} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${path})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${path} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# tarvik_header_root(<root> <path> <headers...>)
# Makes <root>/<path> a folder of links to the given headers of the calling folder.
function(tarvik_header_root root path)
  if(IS_SYMLINK ${root}/${path})
    file(REMOVE ${root}/${path}) # a link to the whole folder, from before the folder had a list
  endif()
  file(MAKE_DIRECTORY ${root}/${path})
  foreach(header ${ARGN})
    if(NOT EXISTS ${root}/${path}/${header})
      file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${root}/${path}/${header} SYMBOLIC)
    endif()
  endforeach()
endfunction()

# tarvik_layer(<folder> [DEPENDS <targets...>] [PUBLIC_HEADERS <headers...>])
# One static library per folder of src/core, named tarvik_<folder>, its headers "core/<folder>/...".
# With PUBLIC_HEADERS only those are reachable through the folder's include root; the folder's
# other headers are its own, reached by its sources and by what links tarvik_<folder>_internal (its
# tests and benchmarks).
function(tarvik_layer folder)
  cmake_parse_arguments(L "" "" "DEPENDS;PUBLIC_HEADERS" ${ARGN})
  add_library(tarvik_${folder} STATIC)
  target_link_libraries(tarvik_${folder} PUBLIC ${L_DEPENDS})
  tarvik_warnings(tarvik_${folder})
  if(NOT L_PUBLIC_HEADERS)
    tarvik_include_root(tarvik_${folder} core/${folder})
    return()
  endif()
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(internal ${headers})
  list(REMOVE_ITEM internal ${L_PUBLIC_HEADERS})
  set(public_root ${CMAKE_BINARY_DIR}/layers/tarvik_${folder})
  set(internal_root ${CMAKE_BINARY_DIR}/layers/tarvik_${folder}_internal)
  tarvik_header_root(${public_root} core/${folder} ${L_PUBLIC_HEADERS})
  tarvik_header_root(${internal_root} core/${folder} ${internal})
  target_include_directories(tarvik_${folder} PUBLIC ${public_root} PRIVATE ${internal_root})
  add_library(tarvik_${folder}_internal INTERFACE)
  target_include_directories(tarvik_${folder}_internal INTERFACE ${internal_root})
  target_link_libraries(tarvik_${folder}_internal INTERFACE tarvik_${folder})
endfunction()
