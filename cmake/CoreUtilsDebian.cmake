# Debian packages of the tree's shared libraries, built by CPack: for each library a
# runtime package named after its SONAME (so that two major versions install side by side)
# and a development package, each with the copyright file and the changelog that Debian
# requires. Include this, call coreutils_debian_packages() for each library, then
# include(CPack).

set(COREUTILS_DEBIAN_MAINTAINER "CoreUtils developers <coreutils-dev@velmora.org>")
set(COREUTILS_DEBIAN_FILES ${CMAKE_CURRENT_LIST_DIR}/../packaging)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_VENDOR "CoreUtils developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${COREUTILS_DEBIAN_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${COREUTILS_DEBIAN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SOURCE ${COREUTILS_DEBIAN_SOURCE})
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CoreUtilsCPackOptions.cmake)
# ldconfig runs from the trigger of each runtime package, not from maintainer scripts.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianWithoutLdconfigScripts.cmake)

configure_file(${COREUTILS_DEBIAN_FILES}/changelog.in ${PROJECT_BINARY_DIR}/debian/changelog.Debian @ONLY)
execute_process(COMMAND gzip -9nc INPUT_FILE ${PROJECT_BINARY_DIR}/debian/changelog.Debian
    OUTPUT_FILE ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz COMMAND_ERROR_IS_FATAL ANY)

# The runtime package of `library`, named after its SONAME.
function(coreutils_debian_runtime_name library out)
    if(DEFINED ${library}_VERSION_MAJOR)
        set(major ${${library}_VERSION_MAJOR})
    else()
        set(major ${PROJECT_VERSION_MAJOR})
    endif()
    string(TOLOWER "lib${library}${major}" name)
    string(REPLACE "_" "-" name "${name}")
    set(${out} ${name} PARENT_SCOPE)
endfunction()

function(coreutils_debian_development_name library out)
    string(TOLOWER "lib${library}-dev" name)
    string(REPLACE "_" "-" name "${name}")
    set(${out} ${name} PARENT_SCOPE)
endfunction()

# The upstream version of `library` as built here or found installed: the least version of
# its packages that the packages built against it accept.
function(coreutils_library_version library out)
    if(DEFINED ${library}_VERSION)
        set(version ${${library}_VERSION})
    else()
        get_target_property(version ${library} VERSION)
    endif()
    if(NOT version)
        set(version ${PROJECT_VERSION})
    endif()
    set(${out} ${version} PARENT_SCOPE)
endfunction()

# Where the library built or found for `library` is, for dpkg-shlibdeps to read it: the
# packages built here do not hold the libraries they link to.
function(coreutils_library_directory library out)
    get_target_property(aliased ${library} ALIASED_TARGET)
    if(aliased)
        set(library ${aliased})
    endif()
    get_target_property(imported ${library} IMPORTED)
    if(imported)
        get_target_property(location ${library} LOCATION)
        get_filename_component(directory ${location} DIRECTORY)
    else()
        get_target_property(directory ${library} BINARY_DIR)
    endif()
    set(${out} ${directory} PARENT_SCOPE)
endfunction()

function(coreutils_debian_documents component package)
    install(FILES ${COREUTILS_DEBIAN_FILES}/copyright ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component} EXCLUDE_FROM_ALL)
endfunction()

# coreutils_debian_packages(TARGET RUNTIME_COMPONENT c DEVELOPMENT_COMPONENT c
#                           SUMMARY text DESCRIPTION text [DEVELOPMENT_ALSO text])
# SUMMARY starts the synopses of both packages; DESCRIPTION is the paragraph both start
# with, and DEVELOPMENT_ALSO a last paragraph of the development package's, in lines of at
# most 79 characters. The packages depend on those of the libraries the target links to,
# at least at the version built against.
function(coreutils_debian_packages target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "RUNTIME_COMPONENT;DEVELOPMENT_COMPONENT;SUMMARY;DESCRIPTION;DEVELOPMENT_ALSO" "")
    string(TOUPPER ${arg_RUNTIME_COMPONENT} runtime)
    string(TOUPPER ${arg_DEVELOPMENT_COMPONENT} development)
    coreutils_debian_runtime_name(${target} runtime_name)
    coreutils_debian_development_name(${target} development_name)

    coreutils_linked_packages(${target} public linked)
    set(runtime_depends)
    set(development_depends)
    set(library_directories ${CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS})
    foreach(library IN LISTS linked)
        coreutils_library_directory(${library} directory)
        list(APPEND library_directories ${directory})
        coreutils_library_version(${library} version)
        coreutils_debian_runtime_name(${library} name)
        list(APPEND runtime_depends "${name} (>= ${version})")
        coreutils_debian_development_name(${library} name)
        list(APPEND development_depends "${name} (>= ${version})")
    endforeach()
    list(JOIN runtime_depends ", " runtime_depends)
    list(JOIN development_depends ", " development_depends)

    list(REMOVE_DUPLICATES library_directories)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${library_directories} PARENT_SCOPE)
    set(CPACK_DEBIAN_${runtime}_PACKAGE_NAME ${runtime_name} PARENT_SCOPE)
    set(CPACK_DEBIAN_${runtime}_PACKAGE_SECTION libs PARENT_SCOPE)
    set(CPACK_DEBIAN_${runtime}_PACKAGE_SHLIBDEPS ON PARENT_SCOPE)
    set(CPACK_DEBIAN_${runtime}_PACKAGE_DEPENDS "${runtime_depends}" PARENT_SCOPE)
    set(CPACK_DEBIAN_${runtime}_PACKAGE_CONTROL_EXTRA ${COREUTILS_DEBIAN_FILES}/triggers PARENT_SCOPE)
    set(CPACK_COMPONENT_${runtime}_DESCRIPTION
        "${arg_SUMMARY} - shared library\n${arg_DESCRIPTION}\n\nThis package holds the shared library." PARENT_SCOPE)

    set(CPACK_DEBIAN_${development}_PACKAGE_NAME ${development_name} PARENT_SCOPE)
    set(CPACK_DEBIAN_${development}_PACKAGE_SECTION libdevel PARENT_SCOPE)
    set(CPACK_DEBIAN_${development}_PACKAGE_DEPENDS "${development_depends}" PARENT_SCOPE)
    set(CPACK_COMPONENT_${development}_DEPENDS ${arg_RUNTIME_COMPONENT} PARENT_SCOPE)
    set(development_description
        "${arg_SUMMARY} - development files\n${arg_DESCRIPTION}\n\nThis package holds the headers, the linker name, the CMake package and\nthe pkg-config module.")
    if(arg_DEVELOPMENT_ALSO)
        string(APPEND development_description "\n\n${arg_DEVELOPMENT_ALSO}")
    endif()
    set(CPACK_COMPONENT_${development}_DESCRIPTION "${development_description}" PARENT_SCOPE)

    coreutils_debian_documents(${arg_RUNTIME_COMPONENT} ${runtime_name})
    coreutils_debian_documents(${arg_DEVELOPMENT_COMPONENT} ${development_name})
    set(CPACK_COMPONENTS_ALL ${CPACK_COMPONENTS_ALL} ${arg_RUNTIME_COMPONENT} ${arg_DEVELOPMENT_COMPONENT} PARENT_SCOPE)
endfunction()
