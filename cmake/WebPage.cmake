# The browser build's page: fireline.js + fireline.wasm + fireline.data (the
# scenes and the font, read from the page's in-memory files), next to the
# page's own files from web/. The folder build/web/page is the whole site.
target_link_libraries(fireline PRIVATE fl_window fl_web)
set(page ${CMAKE_BINARY_DIR}/page)
set_target_properties(fireline PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${page} SUFFIX ".js")
# SDL's audio for the page calls these helpers of the runtime (a file, as
# their names start with a dollar sign that a shell would expand).
file(WRITE ${CMAKE_BINARY_DIR}/runtime-helpers.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set(font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
target_link_options(fireline PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sFORCE_FILESYSTEM=1 -lidbfs.js
  "SHELL:-sEXPORTED_FUNCTIONS=_main,_malloc,_free"
  "SHELL:-sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,ccall"
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sEXIT_RUNTIME=0
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/runtime-helpers.json
  "SHELL:--preload-file ${FIRELINE_ROOT}/scenes@/scenes"
  "SHELL:--preload-file ${font}@${font}")
set_property(TARGET fireline APPEND PROPERTY LINK_DEPENDS ${font})
file(GLOB page_files CONFIGURE_DEPENDS ${FIRELINE_ROOT}/web/*)
file(GLOB_RECURSE scene_files CONFIGURE_DEPENDS ${FIRELINE_ROOT}/scenes/*)
set_property(TARGET fireline APPEND PROPERTY LINK_DEPENDS ${scene_files})
add_custom_command(TARGET fireline POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page_files} ${page}
  COMMENT "the page's files")
