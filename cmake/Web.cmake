# The browser build (emscripten): the same targets as the desktop build, with
# the libraries taken from FIRELINE_WEB_PREFIX (built by scripts/web-deps.sh
# from Debian's sources) and the header-only ones from the system, seen
# through a folder of their own so no other host header leaks in.
if(NOT FIRELINE_WEB_PREFIX)
  message(FATAL_ERROR "the web build needs FIRELINE_WEB_PREFIX (scripts/web sets it)")
endif()
set(P ${FIRELINE_WEB_PREFIX})

# No threads: any static host can serve the game, without isolation headers.
# Exceptions are caught at the engine's callback boundary, so they must work:
# WebAssembly's own (every browser of the last years has them), not the
# emulation through JavaScript, which makes every call that may throw a
# round trip through JavaScript.
add_compile_options(-fwasm-exceptions "SHELL:-include ${FIRELINE_ROOT}/platform/web/LibcxxCompat.h"
  -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)
add_compile_definitions(FIRELINE_NO_THREADS=1)

set(hostHeaders ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${hostHeaders})
foreach(dir nlohmann stb)
  if(NOT EXISTS ${hostHeaders}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${hostHeaders}/${dir} SYMBOLIC)
  endif()
endforeach()
set(STB_INCLUDE_DIR ${hostHeaders}/stb)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${hostHeaders})

add_library(Threads::Threads INTERFACE IMPORTED)

# SQLite: the amalgamation of Debian's source, the same version as native.
add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION ${P}/lib/libsqlite3.a)
target_include_directories(SQLite::SQLite3 SYSTEM INTERFACE ${P}/include)

add_library(JPEG::JPEG STATIC IMPORTED)
set_target_properties(JPEG::JPEG PROPERTIES IMPORTED_LOCATION ${P}/lib/libjpeg.a)
target_include_directories(JPEG::JPEG SYSTEM INTERFACE ${P}/include)

add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION ${P}/lib/libSDL2.a)
target_include_directories(SDL2::SDL2 SYSTEM INTERFACE ${P}/include ${P}/include/SDL2)

add_library(fl_freetype STATIC IMPORTED)
set_target_properties(fl_freetype PROPERTIES IMPORTED_LOCATION ${P}/lib/libfreetype.a)
add_library(PkgConfig::SDL2_TTF STATIC IMPORTED)
set_target_properties(PkgConfig::SDL2_TTF PROPERTIES IMPORTED_LOCATION ${P}/lib/libSDL2_ttf.a)
target_include_directories(PkgConfig::SDL2_TTF SYSTEM INTERFACE ${P}/include/SDL2)
target_link_libraries(PkgConfig::SDL2_TTF INTERFACE fl_freetype SDL2::SDL2)

add_library(OpenGL::GL INTERFACE IMPORTED)
target_link_options(OpenGL::GL INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

unset(P)
