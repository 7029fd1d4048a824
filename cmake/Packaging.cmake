# SPDX-License-Identifier: MIT
# The Debian package (`cpack -G DEB`, run by scripts/package.sh): both programs with what
# `cmake --install` puts beside them, and the two files Debian wants of every package. Its
# dependencies are read off the binaries by dpkg-shlibdeps (package dpkg-dev), plus what the
# program loads by name at run time. Qt's X11 platform plugin (libqxcb.so) needs no naming: on
# Debian 12 it comes with libqt6gui6.

# Debian's copyright and changelog go under the package's own name, not GNUInstallDirs' DOCDIR
# (share/doc/Voduvi, after the project's name).
set(VODUVI_DEBIAN_DIR ${PROJECT_SOURCE_DIR}/resources/debian)
set(VODUVI_PACKAGED_CHANGELOG ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(
    OUTPUT ${VODUVI_PACKAGED_CHANGELOG}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
    COMMAND ${CMAKE_COMMAND} -E copy ${VODUVI_DEBIAN_DIR}/changelog ${PROJECT_BINARY_DIR}/packaging/changelog
    COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/packaging/changelog
    DEPENDS ${VODUVI_DEBIAN_DIR}/changelog
    VERBATIM)
add_custom_target(voduvi_debian_changelog ALL DEPENDS ${VODUVI_PACKAGED_CHANGELOG})
install(FILES ${VODUVI_DEBIAN_DIR}/copyright ${VODUVI_PACKAGED_CHANGELOG} DESTINATION share/doc/voduvi)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME voduvi)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text converter: Base64, UUE, XXE and quoted-printable")
# The extended description, kept as Debian shows it: lines under 80 columns, paragraphs apart.
set(CPACK_PACKAGE_DESCRIPTION_FILE ${VODUVI_DEBIAN_DIR}/description)
# No mail address of the project exists; ".invalid" is reserved (RFC 2606) so that this one is
# plainly not one, where lintian rejects "localhost" as a mail host.
set(CPACK_PACKAGE_CONTACT "Voduvi developers <voduvi@voduvi.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The version is the project's own: the upstream is the packager, so the package is native (no
# Debian revision) and its changelog is changelog.gz.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows are laid out in pixels for the stand-in fonts that platform/ui/services/Fonts.cpp asks for by
# name; with fontconfig's fallback (DejaVu Sans alone) their labels come out too wide and are cut.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2 | fonts-liberation, fonts-dejavu-extra")
# Qt's Russian texts for its dialogs: the program works without them, with those texts in English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
# Independent of the umask of whoever builds the package.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
