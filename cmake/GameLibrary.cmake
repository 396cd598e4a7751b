# One static library per source folder: every .cpp directly in the folder.
# Usage: game_library(<target> DEPS <targets...>)
function(game_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY GAME_LIBRARIES ${target})
  # Tests in tests/<same path> link this library.
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" key "${rel}")
  set_property(GLOBAL PROPERTY GAME_LIBRARY_FOR_${key} ${target})
endfunction()
