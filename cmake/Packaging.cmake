# The Debian package: `cpack -G DEB` in the build folder (scripts/package.sh) gives
# veldar_<version>_<arch>.deb with the tree that data/CMakeLists.txt installs under /usr.
# The install step builds nothing itself: scripts/package.sh builds only what ships, and
# `cmake --install` follows a `cmake --build`.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veldar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Veldar")
set(CPACK_PACKAGE_CONTACT "Veldar Console maintainers <maintainers@veldar.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Remote-control console for the VELDAR12 digital mixer")
set(CPACK_PACKAGE_DESCRIPTION "The desktop console (veldar), the scriptable console (veldarctl) and a \
virtual mixer (veldar-sim) for the VELDAR12 digital mixer.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so shlibdeps cannot see them: the SQLite driver of the preset database
# and the platform plugins that open a window.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
