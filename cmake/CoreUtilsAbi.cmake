# The exported-symbol lists under abi/: a test and the target `check-symbols` that compare
# every shared library with its list, and the target `update-symbols` that rewrites the
# lists (abi/update runs it).

set(COREUTILS_SHARED_LIBRARIES CoreUtils vesk_log vesk_idl vesk_audio_common vesk_policy)

set(libraries)
set(library_lines)
foreach(library IN LISTS COREUTILS_SHARED_LIBRARIES)
    list(APPEND libraries "${library}=$<TARGET_FILE:${library}>")
    string(APPEND library_lines "${library} $<TARGET_FILE:${library}>\n")
endforeach()
set(COREUTILS_SYMBOLS_LIBRARIES_FILE ${PROJECT_BINARY_DIR}/exported-symbols-libraries.cmake)
file(GENERATE OUTPUT ${COREUTILS_SYMBOLS_LIBRARIES_FILE} CONTENT "set(libraries \"${libraries}\")\n")
# The same, one "NAME PATH" a line, for abi/check and abi/update.
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/shared-libraries.txt CONTENT "${library_lines}")

set(COREUTILS_SYMBOLS_COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM}
    -DLIBRARIES_FILE=${COREUTILS_SYMBOLS_LIBRARIES_FILE} -DLIST_DIR=${PROJECT_SOURCE_DIR}/abi)

add_custom_target(update-symbols
    COMMAND ${COREUTILS_SYMBOLS_COMMAND} -DMODE=update -P ${PROJECT_SOURCE_DIR}/cmake/ExportedSymbols.cmake
    DEPENDS ${COREUTILS_SHARED_LIBRARIES}
    COMMENT "Writing the exported-symbol lists under abi/")
add_custom_target(check-symbols
    COMMAND ${COREUTILS_SYMBOLS_COMMAND} -DMODE=check -P ${PROJECT_SOURCE_DIR}/cmake/ExportedSymbols.cmake
    DEPENDS ${COREUTILS_SHARED_LIBRARIES}
    COMMENT "Comparing the exported symbols with the lists under abi/")

if(COREUTILS_BUILD_TESTS)
    add_test(NAME exported_symbols
        COMMAND ${COREUTILS_SYMBOLS_COMMAND} -DMODE=check -P ${PROJECT_SOURCE_DIR}/cmake/ExportedSymbols.cmake)
    set_tests_properties(exported_symbols PROPERTIES LABELS abi)
endif()
