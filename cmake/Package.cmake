# cpack -G DEB: a Debian package of what cmake --install lays out, under
# /usr. dpkg-shlibdeps declares the libraries the binary links; the font is
# declared by hand (the window finds it through fontconfig at run time).
set(CPACK_PACKAGE_NAME fireline)
set(CPACK_PACKAGE_VENDOR "Fireline developers")
set(CPACK_PACKAGE_CONTACT "Fireline developers <fireline@users.noreply.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "Fireline is a single-player first-person shooter for phones,
played as numbered missions, with a desktop window front end, a headless
mode whose autopilot plays the missions, and an automation driver.")
set(CPACK_RESOURCE_FILE_LICENSE ${FIRELINE_ROOT}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_GENERATOR DEB)
include(CPack)
