# Installs a shared library of the tree with what another project needs to use it: the
# linker name, a CMake package and a pkg-config module. The packages and modules it depends
# on are those of the libraries it links, so they follow the target's link line.

include(CMakePackageConfigHelpers)

set(COREUTILS_CMAKE_TEMPLATES ${CMAKE_CURRENT_LIST_DIR})

# The packages that `target` links to: `public` those its users build against, `all`
# those its users' linker has to find as well.
function(coreutils_linked_packages target public all)
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    get_target_property(linked ${target} LINK_LIBRARIES)
    foreach(list IN ITEMS interface linked)
        list(FILTER ${list} INCLUDE REGEX "^(Vesk::)?vesk_")
        list(TRANSFORM ${list} REPLACE "^Vesk::" "")
    endforeach()
    set(${public} ${interface} PARENT_SCOPE)
    set(${all} ${linked} PARENT_SCOPE)
endfunction()

# The pkg-config module NAME, which puts `include_directory` (under the prefix) on its
# users' search path. Its prefix is the one installed to, which `cmake --install --prefix`
# chooses only at install time.
function(coreutils_install_pkg_config target name description component include_directory)
    coreutils_linked_packages(${target} public all)
    set(private ${all})
    list(REMOVE_ITEM private ${public})
    list(JOIN public " " PC_REQUIRES)
    list(JOIN private " " PC_REQUIRES_PRIVATE)
    get_target_property(PC_LIBRARY ${target} OUTPUT_NAME)
    if(NOT PC_LIBRARY)
        set(PC_LIBRARY ${target})
    endif()
    set(PC_NAME ${name})
    set(PC_DESCRIPTION "${description}")
    set(PC_INCLUDEDIR ${include_directory})
    set(PC_PREFIX "@PC_PREFIX@")
    set(template ${PROJECT_BINARY_DIR}/${name}.pc.in)
    set(output ${PROJECT_BINARY_DIR}/${name}.pc)
    configure_file(${COREUTILS_CMAKE_TEMPLATES}/library.pc.in ${template} @ONLY)
    install(CODE "
        get_filename_component(PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\" ABSOLUTE)
        configure_file(\"${template}\" \"${output}\" @ONLY)"
        COMPONENT ${component})
    install(FILES ${output} DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT ${component})
endfunction()

# coreutils_install_library(TARGET PACKAGE name NAMESPACE ns PKG_CONFIG module [INCLUDE_SUBDIR dir]
#                           DESCRIPTION text RUNTIME_COMPONENT component DEVELOPMENT_COMPONENT component)
# INCLUDE_SUBDIR: the directory under the include directory that holds the headers, which
# the pkg-config module puts on the search path; the target's INSTALL_INTERFACE include
# directory says the same to CMake users.
function(coreutils_install_library target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "PACKAGE;NAMESPACE;PKG_CONFIG;INCLUDE_SUBDIR;DESCRIPTION;RUNTIME_COMPONENT;DEVELOPMENT_COMPONENT" "")
    set(include_directory ${CMAKE_INSTALL_INCLUDEDIR})
    if(arg_INCLUDE_SUBDIR)
        string(APPEND include_directory /${arg_INCLUDE_SUBDIR})
    endif()
    install(TARGETS ${target} EXPORT ${arg_PACKAGE}Targets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
            COMPONENT ${arg_RUNTIME_COMPONENT} NAMELINK_COMPONENT ${arg_DEVELOPMENT_COMPONENT})

    set(destination ${CMAKE_INSTALL_LIBDIR}/cmake/${arg_PACKAGE})
    install(EXPORT ${arg_PACKAGE}Targets NAMESPACE ${arg_NAMESPACE} DESTINATION ${destination}
        COMPONENT ${arg_DEVELOPMENT_COMPONENT})
    coreutils_linked_packages(${target} public PACKAGE_DEPENDENCIES)
    list(JOIN PACKAGE_DEPENDENCIES " " PACKAGE_DEPENDENCIES)
    set(PACKAGE_NAME ${arg_PACKAGE})
    configure_package_config_file(${COREUTILS_CMAKE_TEMPLATES}/PackageConfig.cmake.in
        ${PROJECT_BINARY_DIR}/${arg_PACKAGE}Config.cmake INSTALL_DESTINATION ${destination})
    write_basic_package_version_file(${PROJECT_BINARY_DIR}/${arg_PACKAGE}ConfigVersion.cmake
        VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
    install(FILES ${PROJECT_BINARY_DIR}/${arg_PACKAGE}Config.cmake
        ${PROJECT_BINARY_DIR}/${arg_PACKAGE}ConfigVersion.cmake
        DESTINATION ${destination} COMPONENT ${arg_DEVELOPMENT_COMPONENT})

    coreutils_install_pkg_config(${target} ${arg_PKG_CONFIG} "${arg_DESCRIPTION}" ${arg_DEVELOPMENT_COMPONENT}
        ${include_directory})
endfunction()
