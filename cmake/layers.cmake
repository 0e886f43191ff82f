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

# tarvik_layer(<folder> [DEPENDS <targets...>])
# One static library per folder of src/core, named tarvik_<folder>, its headers "core/<folder>/...".
function(tarvik_layer folder)
  cmake_parse_arguments(L "" "" "DEPENDS" ${ARGN})
  add_library(tarvik_${folder} STATIC)
  tarvik_include_root(tarvik_${folder} core/${folder})
  target_link_libraries(tarvik_${folder} PUBLIC ${L_DEPENDS})
  tarvik_warnings(tarvik_${folder})
endfunction()
