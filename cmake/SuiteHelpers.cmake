execute_process(COMMAND id -u OUTPUT_VARIABLE _suite_uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(_suite_uid STREQUAL "0")
  set(SUITE_RUNNING_AS_ROOT TRUE)
endif()

# suite_library(<name> [DEPS <targets>...])
# A static library of every .cpp/.h in the calling folder; with no source yet
# it is an INTERFACE library so that dependants can already link it.
function(suite_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  set(cpps ${sources})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(cpps)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC suite_common ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE suite_common ${ARG_DEPS})
  endif()
endfunction()

# suite_tests(<prefix> [DEPS <targets>...] [WEBENGINE] [LABELS <labels>...]
#             [FOLDER <folder>] [SOURCES <files>...] [INCLUDES <folders>...])
# One executable and one CTest entry per tst_*.cpp of the calling folder's
# tests/ (or of FOLDER below it, e.g. tests/web for the tests that start Qt
# WebEngine), each with the test support of tests/support and of FOLDER/support
# and with SOURCES (shared fixtures of other folders). Tests run headless;
# tests/data is reachable through SUITE_TEST_DATA.
# WEBENGINE marks tests that start Qt WebEngine (skipped under sanitizers).
# Tests and benchmarks link suite_testing: the test doubles of the platform
# layers and of the session engine, which no program links.
function(suite_tests prefix)
  if(NOT SUITE_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "WEBENGINE" "FOLDER" "DEPS;LABELS;SOURCES;INCLUDES" ${ARGN})
  if(NOT ARG_FOLDER)
    set(ARG_FOLDER tests)
  endif()
  set(here ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_FOLDER})
  set(tests_dir ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  file(GLOB tests CONFIGURE_DEPENDS ${here}/tst_*.cpp)
  file(GLOB support CONFIGURE_DEPENDS ${tests_dir}/support/*.cpp ${tests_dir}/support/*.h)
  if(NOT here STREQUAL tests_dir)
    file(GLOB own_support CONFIGURE_DEPENDS ${here}/support/*.cpp ${here}/support/*.h)
    list(APPEND support ${own_support})
  endif()
  foreach(test ${tests})
    get_filename_component(base ${test} NAME_WE)
    set(target ${prefix}_${base})
    add_executable(${target} ${test} ${support} ${ARG_SOURCES})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${target} PRIVATE suite_common Qt6::Test suite_testing ${ARG_DEPS})
    target_include_directories(${target} PRIVATE ${here} ${tests_dir} ${ARG_INCLUDES})
    target_compile_definitions(${target} PRIVATE
      SUITE_TEST_DATA="${tests_dir}/data"
      SUITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      SUITE_OUTPUT_DIR="${SUITE_OUTPUT_DIR}")
    add_test(NAME ${target} COMMAND ${target})
    set(env "QT_QPA_PLATFORM=offscreen")
    set(labels ${prefix} ${ARG_LABELS})
    if(ARG_WEBENGINE)
      list(APPEND labels webengine)
      # Chromium refuses to start its sandbox as root; users never run as root.
      if(SUITE_RUNNING_AS_ROOT)
        list(APPEND env "QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox")
      endif()
    endif()
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "${env}" LABELS "${labels}" TIMEOUT 300)
    # Tests that play real media decode video and sound on their own
    # servers: ctest gives them room so a loaded machine does not starve them.
    if("media" IN_LIST labels)
      set_tests_properties(${target} PROPERTIES PROCESSORS 3)
    endif()
  endforeach()
endfunction()

# suite_program_version(<target>...)
# The project's version (major.minor.patch, from project()) as the string
# SUITE_PROJECT_VERSION, which each program's main() gives its application.
function(suite_program_version)
  set(patch ${PROJECT_VERSION_PATCH})
  if(NOT patch)
    set(patch 0)
  endif()
  foreach(target ${ARGN})
    target_compile_definitions(${target} PRIVATE
      SUITE_PROJECT_VERSION="${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${patch}")
  endforeach()
endfunction()

# suite_companion(<Program> FOLDER <folder under utilities> SOURCES <files>... [DEPS <targets>...])
# A companion program: its window and logic as the static library
# <program>_window (lower case), the executable from app/main.cpp placed in
# utilities/<folder> of the output folder where the runner and the programs
# expect it, and the tests of tests/tst_*.cpp against the library.
function(suite_companion program)
  cmake_parse_arguments(ARG "" "FOLDER" "SOURCES;DEPS" ${ARGN})
  string(TOLOWER ${program} lower)
  add_library(${lower}_window STATIC ${ARG_SOURCES})
  target_include_directories(${lower}_window PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${lower}_window PUBLIC suite_common ${ARG_DEPS})
  add_executable(${program} app/main.cpp)
  target_link_libraries(${program} PRIVATE ${lower}_window)
  suite_program_version(${program})
  set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SUITE_OUTPUT_DIR}/utilities/${ARG_FOLDER})
  suite_tests(${lower} DEPS ${lower}_window)
endfunction()
