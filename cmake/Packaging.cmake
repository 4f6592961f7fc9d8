# What Melvort installs besides the programs, and the Debian package built from it
# (`make package`). The package holds exactly what `cmake --install` puts under /usr.

set(MELVORT_APP_ID "de.melvort.Melvort")
set(MELVORT_HOMEPAGE "https://melvort.de/")
set(MELVORT_CONTACT "The Melvort developers <melvort@melvort.de>")

include(GNUInstallDirs)

# The desktop integration: menu entry, icon in the usual sizes, the project file type (so a
# double-click opens a project) and the example panels.
install(FILES data/melvort.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/melvort-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME melvort.xml)
foreach(size 16 22 24 32 48 64 128 256)
    install(FILES data/icons/melvort-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME melvort.png)
endforeach()
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/melvort/examples)

# The software-centre entry, with the version and release date of this build.
configure_file(data/melvort.metainfo.xml.in ${CMAKE_BINARY_DIR}/${MELVORT_APP_ID}.metainfo.xml
               @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${MELVORT_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages and the change log, compressed as Debian keeps them (-n: no name or time in
# the header, so the same sources give the same package).
set(MELVORT_COMPRESSED_DOCS)
foreach(source docs/melvort.1 docs/melvort-sim.1 data/debian/changelog)
    get_filename_component(name ${source} NAME)
    set(compressed ${CMAKE_BINARY_DIR}/compressed-docs/${name}.gz)
    add_custom_command(
        OUTPUT ${compressed}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/compressed-docs
        COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/${source}
                ${CMAKE_BINARY_DIR}/compressed-docs/${name}
        COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/compressed-docs/${name}
        DEPENDS ${CMAKE_SOURCE_DIR}/${source}
        VERBATIM)
    list(APPEND MELVORT_COMPRESSED_DOCS ${compressed})
endforeach()
add_custom_target(melvort_docs ALL DEPENDS ${MELVORT_COMPRESSED_DOCS})
install(FILES ${CMAKE_BINARY_DIR}/compressed-docs/melvort.1.gz
              ${CMAKE_BINARY_DIR}/compressed-docs/melvort-sim.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Debian keeps them under the package's name.
install(FILES data/debian/copyright ${CMAKE_BINARY_DIR}/compressed-docs/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/melvort)

# Translations: every .qm file that a translation step writes into translations/ of the build
# folder is installed here, and so lands in the package without further work.
set(MELVORT_TRANSLATIONS_DIR ${CMAKE_INSTALL_DATADIR}/melvort/translations)
install(DIRECTORY ${CMAKE_BINARY_DIR}/translations/ DESTINATION ${MELVORT_TRANSLATIONS_DIR}
        OPTIONAL FILES_MATCHING PATTERN "*.qm")

# The package: one for everything installed, whatever its component.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME melvort)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Melvort developers")
set(CPACK_PACKAGE_CONTACT ${MELVORT_CONTACT})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL OFF)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${MELVORT_CONTACT})
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${MELVORT_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "panel of displays and controls for a serial, UDP or TCP device")
# The summary is the package's first line, this its long description.
set(CPACK_PACKAGE_DESCRIPTION
    "Melvort is for makers, students and lab engineers who build a device, usually
a microcontroller board, and want a panel for it without writing a PC program.
The panel is composed on screen from instruments (numeric displays, gauges,
time charts, LEDs, buttons, switches and more), connected to the device over
serial ports, UDP or TCP, and saved as a project file. The user interface is in
German or English.

The package also holds melvort-sim, a device simulator to try a panel
without a device.")
# The libraries the programs link come from dpkg-shlibdeps. Qt loads its own German and
# English texts at run time, which no link shows.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
# Their file triggers update the file type and menu databases when the package comes or goes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils")
include(CPack)
