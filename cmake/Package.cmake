# The Debian package, made by `cpack` in a built tree (scripts/package runs it):
# varnokstudio_<version>_<arch>.deb of the installed tree below /usr. Its Depends come
# from the shared libraries the program links, and name the icon theme its icons go
# into, whose index and cache that package keeps; the desktop's menu, MIME and icon
# databases are brought up to date by the triggers of the packages that own them. The
# tree is built optimised with the distribution's hardening flags (CMakeLists.txt).
# Included from CMakeLists.txt after cmake/Install.cmake.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME "${VARNOK_PACKAGE_NAME}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Tolmar Varnok")
set(CPACK_PACKAGE_CONTACT "${VARNOK_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS hicolor-icon-theme)
# What the builds of the platforms run; a build without one names it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "pngquant, default-jdk-headless, apksigner, zipalign, protobuf-compiler")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor of 2-D point-and-click adventure games")
set(CPACK_PACKAGE_DESCRIPTION
    "VarnokStudio is a desktop authoring tool for 2-D point-and-click adventure
games and interactive stories. An author edits a project's scenes, objects,
roles, scenario, dialogs, cinematics, effects, scripts and interface, and
builds the game for Windows, iOS, Android and the web. Two small sample games
open from the start page.")
include(CPack)
