# engine/ and server/ are one library each, built from every .cpp below the folder except tests
# (*Test.cpp) and mains. The six game folders build into the one game library `gamelib`, so game code
# calls another subsystem's class directly. One test executable per top-level folder, built from every
# *Test.cpp below it, registered with CTest. New files are picked up at the next build (CONFIGURE_DEPENDS),
# so areas never edit each other's CMake.
function(game_folder_sources out)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER _srcs EXCLUDE REGEX ".*Test\\.cpp$")
  list(FILTER _srcs EXCLUDE REGEX ".*/main\\.cpp$")
  set(${out} ${_srcs} PARENT_SCOPE)
endfunction()

# The one game library; each game folder adds its sources with game_subsystem().
function(game_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_library(${name} STATIC)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_compile_definitions(${name} PUBLIC GAME_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set_property(GLOBAL APPEND PROPERTY GAME_LIBS ${name})
endfunction()

function(game_subsystem)
  game_folder_sources(_srcs)
  target_sources(gamelib PRIVATE ${_srcs})
endfunction()

function(game_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  game_folder_sources(_srcs)
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER _srcs EXCLUDE REGEX "${ex}")
  endforeach()
  if(NOT _srcs)
    # A folder whose sources are still to come: headers only, so its dependants link already.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    set_property(GLOBAL APPEND PROPERTY GAME_LIBS ${name})
    return()
  endif()
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_compile_definitions(${name} PUBLIC GAME_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set_property(GLOBAL APPEND PROPERTY GAME_LIBS ${name})
endfunction()

function(game_folder_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE;MATCH;EMULATOR" ${ARGN})
  file(GLOB_RECURSE _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER _tests EXCLUDE REGEX "${ex}")
  endforeach()
  foreach(m ${ARG_MATCH})
    list(FILTER _tests INCLUDE REGEX "${m}")
  endforeach()
  if(NOT _tests OR GAME_FUZZ)
    return()
  endif()
  add_executable(${name} ${_tests})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Tests that need a display run through a wrapper (xvfb-run) that gives them one.
  if(ARG_EMULATOR)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${ARG_EMULATOR}")
  endif()
  # The timeout only catches a hang; the sanitized build runs the loopback stories several times slower.
  set(_timeout 300)
  if(GAME_SANITIZE)
    set(_timeout 900)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT ${_timeout})
endfunction()
