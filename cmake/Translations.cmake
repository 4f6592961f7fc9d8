# Melvort's translations. The source texts in tr() are German; each translations/melvort_<code>.ts
# holds one other language. lupdate reads every source under src/ for the texts (the target
# update_translations, `make translations`), lrelease builds each .qm into translations/ of the
# build folder with the program. The program finds them there in the build tree, and the
# install rules (cmake/Packaging.cmake) take every .qm found there.
# Included from src/app/CMakeLists.txt, where the program's target is made.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)

set(MELVORT_TS_FILES ${CMAKE_SOURCE_DIR}/translations/melvort_en.ts CACHE INTERNAL "")
# No line numbers in the .ts files, so that a change elsewhere in a source does not change
# them; texts gone from the sources are dropped.
set(MELVORT_LUPDATE_OPTIONS -locations none -no-obsolete -silent CACHE INTERNAL "")

file(GLOB_RECURSE MELVORT_TRANSLATED_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp
     ${CMAKE_SOURCE_DIR}/src/*.h)
set_source_files_properties(${MELVORT_TS_FILES} PROPERTIES OUTPUT_LOCATION
                                                           ${CMAKE_BINARY_DIR}/translations)
qt_add_translations(melvort
    TS_FILES ${MELVORT_TS_FILES}
    SOURCES ${MELVORT_TRANSLATED_SOURCES}
    INCLUDE_DIRECTORIES ${CMAKE_SOURCE_DIR}/src
    LUPDATE_OPTIONS ${MELVORT_LUPDATE_OPTIONS}
    QM_FILES_OUTPUT_VARIABLE MELVORT_QM_FILES)
