# What Melvort installs besides the programs.

set(MELVORT_APP_ID "de.melvort.Melvort")
set(MELVORT_HOMEPAGE "https://melvort.de/")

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

# Manual pages, compressed as Debian keeps them (-n: no name or time in
# the header, so the same sources give the same package).
set(MELVORT_COMPRESSED_DOCS)
foreach(source docs/melvort.1 docs/melvort-sim.1)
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
