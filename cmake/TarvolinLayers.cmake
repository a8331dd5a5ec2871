# The layers of the program as libraries. Each layer folder src/NAME becomes
# the library tarvolin_NAME. Its include root in the build tree holds only a
# link named NAME to that folder, and a layer sees the roots of the layers it
# links, so "#include "NAME/file.h"" builds only downward: an include of a
# layer above fails with "No such file or directory".

# Makes target see its own folder as "name/..." and hands that root on to
# whatever links it.
function(tarvolin_include_root target name folder)
  set(root ${PROJECT_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${root})
  if(NOT IS_SYMLINK ${root}/${name})
    file(CREATE_LINK ${folder} ${root}/${name} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# tarvolin_add_layer(NAME [PUBLIC libs...] [PRIVATE libs...])
# A static library of every *.cpp and *.h of the calling folder (globbed, so
# that new files join without an edit here). PUBLIC libs are those its headers
# need; PRIVATE ones stay inside the layer.
function(tarvolin_add_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PUBLIC;PRIVATE")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
                                      ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(tarvolin_${name} STATIC ${sources})
  tarvolin_include_root(tarvolin_${name} ${name} ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(tarvolin_${name}
    PUBLIC ${arg_PUBLIC}
    PRIVATE tarvolin_warnings ${arg_PRIVATE})
endfunction()
