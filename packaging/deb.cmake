# The Debian package, made by CPack (scripts/package.sh configures a build
# of its own for the package's places and runs it).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorblix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "makes up names for aliens on a PC text screen")
set(CPACK_PACKAGE_DESCRIPTION "Pick a name pattern of consonants and vowels, press Enter, and an 80 by
25 text screen fills with fresh, capitalised names built from the letters
that are switched on. Keyboard only, in any terminal of at least 80 by 24
or in a window of its own.")
set(CPACK_PACKAGE_CONTACT "quorblix developers <quorblix@users.noreply.invalid>" CACHE STRING "The package's maintainer")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the binary links, as dpkg-shlibdeps finds them, and those it
# needs besides: SDL2 for the window and the sound, the font for the window.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, unifont")
set(CPACK_STRIP_FILES ON)
include(CPack)

# What Debian asks of every package: the licence in the copyright file, a
# changelog, manual pages compressed (gzip -n keeps the build reproducible).
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
file(READ ${CMAKE_SOURCE_DIR}/LICENSE QUORBLIX_LICENCE)
string(REGEX REPLACE "^MIT License\n\n" "" QUORBLIX_LICENCE "${QUORBLIX_LICENCE}")
string(REGEX REPLACE "\n\n" "\n.\n" QUORBLIX_LICENCE "${QUORBLIX_LICENCE}")
string(REGEX REPLACE "\n([^\n])" "\n \\1" QUORBLIX_LICENCE " ${QUORBLIX_LICENCE}")
file(READ ${CMAKE_CURRENT_LIST_DIR}/copyright.in QUORBLIX_COPYRIGHT)
file(WRITE ${CMAKE_BINARY_DIR}/packaging/copyright "${QUORBLIX_COPYRIGHT}${QUORBLIX_LICENCE}")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz ${CMAKE_BINARY_DIR}/packaging/quorblix.6.gz
  COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/quorblix.6 > ${CMAKE_BINARY_DIR}/packaging/quorblix.6.gz
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/quorblix.6)
add_custom_target(quorblix_debian_files ALL DEPENDS
  ${CMAKE_BINARY_DIR}/packaging/changelog.gz ${CMAKE_BINARY_DIR}/packaging/quorblix.6.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quorblix)
