include(CMakePackageConfigHelpers)

install(TARGETS CoreUtils vesk_log vesk_idl vesk_policy vesk_audio_common
    EXPORT CoreUtilsTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime NAMELINK_COMPONENT Development
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES include/CoreUtils.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development)

set(COREUTILS_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/CoreUtils)
install(EXPORT CoreUtilsTargets NAMESPACE CoreUtils:: DESTINATION ${COREUTILS_CMAKE_DIR}
    COMPONENT Development)
configure_package_config_file(cmake/CoreUtilsConfig.cmake.in
    ${PROJECT_BINARY_DIR}/CoreUtilsConfig.cmake INSTALL_DESTINATION ${COREUTILS_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/CoreUtilsConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/CoreUtilsConfig.cmake ${PROJECT_BINARY_DIR}/CoreUtilsConfigVersion.cmake
    DESTINATION ${COREUTILS_CMAKE_DIR} COMPONENT Development)

# The prefix in the pkg-config file is the one installed to, which `cmake --install --prefix`
# and CPack choose only at install time.
set(COREUTILS_PC_PREFIX "@COREUTILS_PC_PREFIX@")
configure_file(cmake/coreutils.pc.in ${PROJECT_BINARY_DIR}/coreutils.pc.in @ONLY)
install(CODE "
    get_filename_component(COREUTILS_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\" ABSOLUTE)
    configure_file(\"${PROJECT_BINARY_DIR}/coreutils.pc.in\" \"${PROJECT_BINARY_DIR}/coreutils.pc\" @ONLY)"
    COMPONENT Development)
install(FILES ${PROJECT_BINARY_DIR}/coreutils.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
    COMPONENT Development)
