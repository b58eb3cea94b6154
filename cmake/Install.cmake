# cmake --install: the game under a prefix, laid out as a Linux system lays
# out a program, so that the binary finds its data from where it is
# (app/cli/DataFolder.h) and the prefix can be moved:
#   bin/fireline
#   share/fireline/scenes/          build.json and the scene files
#   share/applications/fireline.desktop
#   share/icons/hicolor/128x128/apps/fireline.png   drawn by app/window/art/GameIcon.cpp
#   share/man/man6/fireline.6       made from --help by help2man
#   share/doc/fireline/             README, CHANGELOG, LICENSE
# The font is the system's DejaVu Sans, found through fontconfig.
if(NOT TARGET fireline)
  return()
endif()

install(TARGETS fireline RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${FIRELINE_ROOT}/scenes/ DESTINATION ${CMAKE_INSTALL_DATADIR}/fireline/scenes
  FILES_MATCHING PATTERN "*.json")
install(FILES ${FIRELINE_ROOT}/dist/fireline.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${FIRELINE_ROOT}/README.md ${FIRELINE_ROOT}/CHANGELOG.md ${FIRELINE_ROOT}/LICENSE
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(share_dir ${CMAKE_BINARY_DIR}/share)

find_program(HELP2MAN help2man REQUIRED)
add_custom_command(OUTPUT ${share_dir}/fireline.6
  COMMAND ${CMAKE_COMMAND} -E make_directory ${share_dir}
  COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section=6 --name=${PROJECT_DESCRIPTION}
          --output=${share_dir}/fireline.6 $<TARGET_FILE:fireline>
  DEPENDS fireline
  COMMENT "Writing the manual page from fireline --help" VERBATIM)
add_custom_target(fireline_manpage ALL DEPENDS ${share_dir}/fireline.6)
install(FILES ${share_dir}/fireline.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

if(TARGET fireline_icon)
  add_custom_command(OUTPUT ${share_dir}/fireline.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${share_dir}
    COMMAND fireline_icon ${share_dir}/fireline.png
    DEPENDS fireline_icon
    COMMENT "Drawing the desktop icon" VERBATIM)
  add_custom_target(fireline_icon_png ALL DEPENDS ${share_dir}/fireline.png)
  install(FILES ${share_dir}/fireline.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)
endif()
