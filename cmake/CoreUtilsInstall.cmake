# The product's files: the shared library in the runtime component; the header, the linker
# name, the CMake package CoreUtils and the pkg-config module coreutils in the development
# component. The bundled platform stand-ins install their own (platform/CMakeLists.txt).

include(${CMAKE_CURRENT_LIST_DIR}/CoreUtilsInstallHelpers.cmake)

coreutils_install_library(CoreUtils PACKAGE CoreUtils NAMESPACE CoreUtils:: PKG_CONFIG coreutils
    INCLUDE_SUBDIR ${COREUTILS_INCLUDE_SUBDIR} DESCRIPTION "${PROJECT_DESCRIPTION}" RUNTIME_COMPONENT Runtime DEVELOPMENT_COMPONENT Development)
install(DIRECTORY include/${COREUTILS_INCLUDE_SUBDIR} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development)
