# One library per source folder; every .cpp below the folder belongs to it, so
# adding a file needs no edit here.
set(FIRELINE_ROOT ${CMAKE_CURRENT_SOURCE_DIR})

function(fl_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
    # clang has no -Wshadow=local (and -Werror would stop on the unknown option).
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wshadow=local)
    endif()
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      target_compile_options(${target} PRIVATE -Wno-shadow-field-in-constructor)
    endif()
    if(FIRELINE_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
endfunction()

# Precompiled headers: the standard headers most files include, and gtest
# for the tests, parsed once per build instead of once per file (in the
# sanitizer build they cost about 0.8 s of each file's compile, 1.4 s of
# each test file's). Off by default: with them a file that forgets an
# include still compiles, so the developer presets keep building without.
option(FIRELINE_PCH "Precompile the standard and test-framework headers" OFF)
set(FIRELINE_PCH_HEADERS <algorithm> <array> <cmath> <cstdint> <filesystem> <functional>
  <map> <memory> <optional> <span> <sstream> <string> <string_view> <unordered_map>
  <utility> <variant> <vector>)

# fl_precompile(target [TESTS] [OWN]): the target reuses the one precompiled
# header of its kind (TESTS: with gtest), built once by a target of its own
# with the same flags. OWN: the target builds its own, as its flags differ in
# what the headers see (SDL's users define _REENTRANT).
function(fl_precompile target)
  cmake_parse_arguments(P "TESTS;OWN" "" "" ${ARGN})
  if(NOT FIRELINE_PCH)
    return()
  endif()
  set(owner fl_pch_std)
  set(headers ${FIRELINE_PCH_HEADERS})
  if(P_TESTS)
    set(owner fl_pch_tests)
    list(APPEND headers <gtest/gtest.h>)
  endif()
  if(P_OWN)
    target_precompile_headers(${target} PRIVATE ${headers})
    return()
  endif()
  if(NOT TARGET ${owner})
    set(src ${CMAKE_BINARY_DIR}/stubs/${owner}.cpp)
    file(WRITE ${src} "namespace { [[maybe_unused]] int ${owner}_empty; }\n")
    add_library(${owner} OBJECT ${src})
    fl_warnings(${owner})
    target_include_directories(${owner} PRIVATE ${FIRELINE_ROOT})
    if(P_TESTS)
      target_link_libraries(${owner} PRIVATE GTest::gtest)
    endif()
    target_precompile_headers(${owner} PRIVATE ${headers})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()

# fl_module(NAME name DIRS dir... [DEPS lib...] [EXCLUDE regex...])
# EXCLUDE leaves out the sources whose path matches (another platform's).
function(fl_module)
  cmake_parse_arguments(M "" "NAME" "DIRS;DEPS;EXCLUDE" ${ARGN})
  set(srcs)
  foreach(d ${M_DIRS})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${FIRELINE_ROOT}/${d}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  foreach(x ${M_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${x}")
  endforeach()
  if(NOT srcs)
    # A folder that holds no code yet still gives a library to link.
    set(stub ${CMAKE_BINARY_DIR}/stubs/${M_NAME}.cpp)
    file(WRITE ${stub} "namespace { [[maybe_unused]] int ${M_NAME}_empty; }\n")
    set(srcs ${stub})
  endif()
  add_library(${M_NAME} STATIC ${srcs})
  target_include_directories(${M_NAME} PUBLIC ${FIRELINE_ROOT})
  target_link_libraries(${M_NAME} PUBLIC ${M_DEPS})
  fl_warnings(${M_NAME})
  fl_precompile(${M_NAME})
endfunction()

# Libraries whose classes register themselves by static initialisers: link
# them whole so that no registrar is dropped by the linker.
function(fl_link_registered target)
  target_link_libraries(${target} PRIVATE
    -Wl,--whole-archive fl_game fl_kits fl_engine -Wl,--no-whole-archive
    fl_adsdk fl_physics fl_net fl_store)
endfunction()

# fl_test(NAME name DIRS dir...): one gtest executable per test folder.
function(fl_test)
  cmake_parse_arguments(T "" "NAME" "DIRS" ${ARGN})
  set(srcs)
  foreach(d ${T_DIRS})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${FIRELINE_ROOT}/${d}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${T_NAME} ${srcs})
  fl_warnings(${T_NAME})
  fl_precompile(${T_NAME} TESTS)
  target_include_directories(${T_NAME} PRIVATE ${FIRELINE_ROOT})
  fl_link_registered(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE fl_testsupport GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE FIRELINE_SOURCE_DIR="${FIRELINE_ROOT}")
  include(GoogleTest)
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 300)
endfunction()
