# Fails when a source includes a layer its folder may not include (the table in
# docs/architecture.md), so that the layering holds by more than convention: the include
# path reaches every folder.
set(allowed_core "core")
set(allowed_ports "core;ports")
set(allowed_wording "core;ports;wording")
set(allowed_properties "core;properties")
set(allowed_elements "core;properties;elements;wording")  # its file words only
set(allowed_instruments "core;properties;elements;instruments;wording")  # file words
set(allowed_persistence "core;ports;wording;properties;elements;persistence")
set(allowed_app "core;ports;wording;properties;elements;instruments;persistence;app")

set(faults "")
foreach(layer core ports wording properties elements instruments persistence app)
    file(GLOB_RECURSE sources "${SOURCE_DIR}/src/${layer}/*.cpp" "${SOURCE_DIR}/src/${layer}/*.h")
    foreach(source ${sources})
        file(STRINGS "${source}" includes REGEX "^#include [\"<]")
        foreach(line ${includes})
            if(line MATCHES "^#include \"([a-z]+)/")
                list(FIND allowed_${layer} "${CMAKE_MATCH_1}" found)
                if(found EQUAL -1)
                    string(APPEND faults "${source}: ${line}\n")
                endif()
            elseif(layer STREQUAL "core" AND line MATCHES "^#include <Q")
                string(APPEND faults "${source}: ${line} (the core is plain C++)\n")
            endif()
        endforeach()
    endforeach()
endforeach()
if(faults)
    message(FATAL_ERROR "Includes across the layers:\n${faults}")
endif()
