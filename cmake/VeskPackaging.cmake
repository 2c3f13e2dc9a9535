# Debian packages of the platform stand-ins, a runtime and a development package for each
# component, under the names the product's packages depend on. They are for developing and
# testing the product where the platform itself is not installed.

set(COREUTILS_DEBIAN_SOURCE vesk-standins)
include(${CMAKE_CURRENT_LIST_DIR}/CoreUtilsDebian.cmake)
set(CPACK_PACKAGE_NAME vesk-standins)

set(summaries
    "vesk_log=system log (development stand-in)"
    "vesk_idl=IDL runtime (development stand-in)"
    "vesk_audio_common=common audio conversions (development stand-in)"
    "vesk_policy=policy configuration enumeration (development stand-in)")
foreach(entry IN LISTS summaries)
    string(REGEX MATCH "^[^=]+" library "${entry}")
    string(REGEX REPLACE "^[^=]+=" "" summary "${entry}")
    coreutils_debian_packages(${library} RUNTIME_COMPONENT ${library} DEVELOPMENT_COMPONENT ${library}_dev
        SUMMARY "${summary}"
        DESCRIPTION "A development stand-in of the platform component ${library}.\nIt is for building and testing CoreUtils where the platform itself is not\ninstalled; on a real system, install the platform's own packages instead.")
endforeach()
include(CPack)
