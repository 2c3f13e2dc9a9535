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
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
execute_process(COMMAND gzip -9nc INPUT_FILE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
    OUTPUT_FILE ${PROJECT_BINARY_DIR}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_BINARY_DIR}/changelog.gz
    DESTINATION ${COREUTILS_USER_DOC_DIR} COMPONENT Development)
install(FILES ${PROJECT_SOURCE_DIR}/docs/reference.md DESTINATION ${COREUTILS_USER_DOC_DIR}/docs COMPONENT Development)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${COREUTILS_USER_DOC_DIR}/examples
    COMPONENT Development PATTERN consumer EXCLUDE)
