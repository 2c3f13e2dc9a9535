# The product's files: the shared library in the runtime component; the header, the linker
# name, the CMake package CoreUtils and the pkg-config module coreutils in the development
# component. The bundled platform stand-ins install their own (platform/CMakeLists.txt).

include(${CMAKE_CURRENT_LIST_DIR}/CoreUtilsInstallHelpers.cmake)

coreutils_install_library(CoreUtils PACKAGE CoreUtils NAMESPACE CoreUtils:: PKG_CONFIG coreutils
    INCLUDE_SUBDIR ${COREUTILS_INCLUDE_SUBDIR} DESCRIPTION "${PROJECT_DESCRIPTION}" RUNTIME_COMPONENT Runtime DEVELOPMENT_COMPONENT Development)
install(DIRECTORY include/${COREUTILS_INCLUDE_SUBDIR} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development)

# The user's documents and the worked examples, beside the development files; the examples'
# CMakeLists.txt builds them against the installed library. The reference keeps its place
# beside the README, so that the links between them hold. CHANGELOG.md goes in as Debian
# names an upstream changelog, changelog.gz.
set(COREUTILS_USER_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/libcoreutils-dev)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md
    ${PROJECT_SOURCE_DIR}/README.md)
execute_process(COMMAND gzip -9nc INPUT_FILE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
    OUTPUT_FILE ${PROJECT_BINARY_DIR}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)

# Writes `output`: the README without what holds only in a clone (the commands that build
# from it, the files for contributors), each part of it between the two marks, so that
# every link of the installed README resolves beside the reference and the examples.
function(coreutils_installed_readme source output)
    set(begin_mark "<!-- Only in a clone, left out of the installed README: -->")
    set(end_mark "<!-- End of what only a clone has. -->")
    file(READ ${source} text)
    while(TRUE)
        string(FIND "${text}" "${begin_mark}" begin)
        if(begin EQUAL -1)
            break()
        endif()
        string(FIND "${text}" "${end_mark}\n" end)
        if(end LESS begin)
            message(FATAL_ERROR "${source}: \"${begin_mark}\" without a line \"${end_mark}\" after it")
        endif()
        string(LENGTH "${end_mark}\n" length)
        math(EXPR after "${end} + ${length}")
        string(SUBSTRING "${text}" 0 ${begin} head)
        string(SUBSTRING "${text}" ${after} -1 tail)
        # The blank line after the part goes with it.
        string(REGEX REPLACE "^\n" "" tail "${tail}")
        set(text "${head}${tail}")
    endwhile()
    file(WRITE ${output} "${text}")
endfunction()
coreutils_installed_readme(${PROJECT_SOURCE_DIR}/README.md ${PROJECT_BINARY_DIR}/installed-doc/README.md)

install(FILES ${PROJECT_BINARY_DIR}/installed-doc/README.md ${PROJECT_BINARY_DIR}/changelog.gz
    DESTINATION ${COREUTILS_USER_DOC_DIR} COMPONENT Development)
install(FILES ${PROJECT_SOURCE_DIR}/docs/reference.md DESTINATION ${COREUTILS_USER_DOC_DIR}/docs COMPONENT Development)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${COREUTILS_USER_DOC_DIR}/examples
    COMPONENT Development PATTERN consumer EXCLUDE)
