# What `cmake --install` puts below the prefix, laid out as the desktop expects:
#
#   lib/varnokstudio/          the program, in a folder of its own
#   bin/varnokstudio           a relative link to it, so that the tree can move
#   share/varnokstudio/        what the program reads that is the same on every
#                              machine: the samples, the new-project template and
#                              the change log, found from the program's folder
#   share/applications/        the menu entry, which opens project files
#   share/mime/packages/       the project file's MIME type, a kind of JSON
#   share/icons/hicolor/       the program's and the project file's icons
#   share/metainfo/            the software centres' description
#   share/man/man1/            the manual page, written from the program's --help
#   share/doc/varnokstudio/    the copyright notice and the change log
#
# Every file installed is made by building the VarnokStudio target, so that a tree that
# built only the program (as ./run does) installs whole.
# Included from CMakeLists.txt after the VarnokStudio target is defined, which also
# sets VARNOK_PROGRAM_DIR and VARNOK_DATA_DIR.

set(VARNOK_PACKAGE_NAME varnokstudio)
set(VARNOK_MAINTAINER "VarnokStudio developers <varnokstudio@example.org>")
set(VARNOK_APP_ID org.varnokstudio.VarnokStudio)
set(VARNOK_PACKAGING "${CMAKE_SOURCE_DIR}/packaging")
set(VARNOK_MADE "${CMAKE_BINARY_DIR}/packaging")
# Every size the hicolor theme's menus and file managers ask for.
set(VARNOK_ICON_SIZES 16 22 24 32 48 64 128 256 512)

# The icons' pictures, drawn from their scalable forms.
find_program(VARNOK_RSVG rsvg-convert REQUIRED)
set(icon_pictures "")
foreach(icon IN ITEMS "apps/${VARNOK_PACKAGE_NAME}" mimetypes/application-x-varnok)
    get_filename_component(name "${icon}" NAME)
    foreach(size IN LISTS VARNOK_ICON_SIZES)
        set(picture "${VARNOK_MADE}/icons/hicolor/${size}x${size}/${icon}.png")
        add_custom_command(OUTPUT "${picture}"
            COMMAND "${VARNOK_RSVG}" -w ${size} -h ${size} -o "${picture}" "${VARNOK_PACKAGING}/${name}.svg"
            DEPENDS "${VARNOK_PACKAGING}/${name}.svg"
            VERBATIM)
        list(APPEND icon_pictures "${picture}")
    endforeach()
    configure_file("${VARNOK_PACKAGING}/${name}.svg" "${VARNOK_MADE}/icons/hicolor/scalable/${icon}.svg"
                   COPYONLY)
endforeach()
add_custom_target(desktop_icons DEPENDS ${icon_pictures})

# The manual page from the program's own --help, written each time the program is
# linked, and the descriptions whose releases come from the change log.
set(VARNOK_MANUAL "${VARNOK_MADE}/${VARNOK_PACKAGE_NAME}.1.gz")
add_custom_command(TARGET VarnokStudio POST_BUILD
    COMMAND "${CMAKE_COMMAND}" "-DPROGRAM=$<TARGET_FILE:VarnokStudio>" "-DOUTPUT=${VARNOK_MANUAL}"
            "-DVERSION=${PROJECT_VERSION}" "-DDATA=/usr/${VARNOK_DATA_DIR}"
            -P "${CMAKE_SOURCE_DIR}/cmake/ManualPage.cmake"
    BYPRODUCTS "${VARNOK_MANUAL}"
    COMMENT "Writing the manual page from --help"
    VERBATIM)
set(VARNOK_METAINFO "${VARNOK_MADE}/${VARNOK_APP_ID}.metainfo.xml")
set(VARNOK_DEBIAN_CHANGELOG "${VARNOK_MADE}/changelog.gz")
add_custom_command(OUTPUT "${VARNOK_METAINFO}" "${VARNOK_DEBIAN_CHANGELOG}"
    COMMAND "${CMAKE_COMMAND}" "-DCHANGELOG=${CMAKE_SOURCE_DIR}/changelog.txt"
            "-DTEMPLATE=${VARNOK_PACKAGING}/${VARNOK_APP_ID}.metainfo.xml.in"
            "-DMETAINFO=${VARNOK_METAINFO}" "-DDEBIAN=${VARNOK_DEBIAN_CHANGELOG}"
            "-DPACKAGE=${VARNOK_PACKAGE_NAME}" "-DMAINTAINER=${VARNOK_MAINTAINER}"
            -P "${CMAKE_SOURCE_DIR}/cmake/ReleaseNotes.cmake"
    DEPENDS "${CMAKE_SOURCE_DIR}/changelog.txt" "${VARNOK_PACKAGING}/${VARNOK_APP_ID}.metainfo.xml.in"
            "${CMAKE_SOURCE_DIR}/cmake/ReleaseNotes.cmake" "${CMAKE_SOURCE_DIR}/cmake/WriteGzipped.cmake"
    COMMENT "Writing the release notes from the change log"
    VERBATIM)
add_custom_target(release_notes DEPENDS "${VARNOK_METAINFO}")
add_dependencies(VarnokStudio desktop_icons release_notes)

install(TARGETS VarnokStudio RUNTIME DESTINATION "${VARNOK_PROGRAM_DIR}")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/samples/Demo" "${CMAKE_SOURCE_DIR}/samples/Template"
        DESTINATION "${VARNOK_DATA_DIR}"
        PATTERN TEMP EXCLUDE PATTERN BINARIES EXCLUDE)
install(FILES "${CMAKE_SOURCE_DIR}/changelog.txt" DESTINATION "${VARNOK_DATA_DIR}")
file(RELATIVE_PATH program_from_bin "/${CMAKE_INSTALL_BINDIR}" "/${VARNOK_PROGRAM_DIR}/VarnokStudio")
install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(CREATE_LINK \"${program_from_bin}\" \"\${bin}/${VARNOK_PACKAGE_NAME}\" SYMBOLIC)
    message(STATUS \"Installing: \${bin}/${VARNOK_PACKAGE_NAME} -> ${program_from_bin}\")")
install(FILES "${VARNOK_PACKAGING}/${VARNOK_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${VARNOK_PACKAGING}/${VARNOK_PACKAGE_NAME}.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/mime/packages")
install(DIRECTORY "${VARNOK_MADE}/icons" DESTINATION "${CMAKE_INSTALL_DATADIR}")
install(FILES "${VARNOK_METAINFO}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${VARNOK_MANUAL}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${VARNOK_PACKAGING}/copyright" "${VARNOK_DEBIAN_CHANGELOG}"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/${VARNOK_PACKAGE_NAME}")
