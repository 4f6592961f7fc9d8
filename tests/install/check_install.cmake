# Installs the build into a fresh prefix and checks the tree: the programs, the desktop entry,
# the icon in every size, the project file type, every example file, the manual pages, the
# software-centre entry, the copyright file and the change log, the built translations (one
# .qm for each .ts in translations/); nothing elsewhere.
# Called with -DBUILD_DIR=... -DSOURCE_DIR=... -DPREFIX=... -DAPP_ID=...
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(expected
    bin/melvort
    bin/melvort-sim
    share/applications/melvort.desktop
    share/mime/packages/melvort.xml
    share/man/man1/melvort.1.gz
    share/man/man1/melvort-sim.1.gz
    share/metainfo/${APP_ID}.metainfo.xml
    share/doc/melvort/copyright
    share/doc/melvort/changelog.gz)
foreach(size 16 22 24 32 48 64 128 256)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/melvort.png)
endforeach()
file(GLOB_RECURSE examples RELATIVE "${SOURCE_DIR}/examples" "${SOURCE_DIR}/examples/*")
foreach(example ${examples})
    list(APPEND expected share/melvort/examples/${example})
endforeach()
file(GLOB translations RELATIVE "${SOURCE_DIR}/translations" "${SOURCE_DIR}/translations/*.ts")
foreach(ts ${translations})
    string(REGEX REPLACE "\\.ts$" ".qm" qm "${ts}")
    list(APPEND expected share/melvort/translations/${qm})
endforeach()

file(GLOB_RECURSE installed RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT expected)
list(SORT installed)
if(NOT installed STREQUAL expected)
    list(JOIN expected "\n  " want)
    list(JOIN installed "\n  " got)
    message(FATAL_ERROR "install tree differs.\nExpected:\n  ${want}\nInstalled:\n  ${got}")
endif()

file(READ "${PREFIX}/share/applications/melvort.desktop" desktop)
foreach(line "Exec=melvort %f" "Icon=melvort" "MimeType=application/x-melvort-project;")
    string(FIND "${desktop}" "${line}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "desktop entry lacks ${line}")
    endif()
endforeach()
file(READ "${PREFIX}/share/mime/packages/melvort.xml" mime)
string(FIND "${mime}" "<glob pattern=\"*.melv\"/>" at)
if(at EQUAL -1)
    message(FATAL_ERROR "project file type lacks the *.melv pattern")
endif()
file(REMOVE_RECURSE "${PREFIX}")
message(STATUS "install tree as expected")
