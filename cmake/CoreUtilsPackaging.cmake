# Debian packages of the product alone, libcoreutilsMAJOR and libcoreutils-dev, depending
# on the platform's packages by name (the stand-ins under platform/ have packages of their
# own). Build them with the `package` presets. The source package has a name that Debian
# does not use: its own coreutils is another program.

set(COREUTILS_DEBIAN_SOURCE velmora-coreutils)
include(${CMAKE_CURRENT_LIST_DIR}/CoreUtilsDebian.cmake)
set(CPACK_PACKAGE_NAME libcoreutils)
coreutils_debian_packages(CoreUtils RUNTIME_COMPONENT Runtime DEVELOPMENT_COMPONENT Development
    SUMMARY "CoreUtils audio record conversions"
    DESCRIPTION "CoreUtils converts audio descriptions between the legacy C records exchanged\nwith hardware modules and the interface records that travel between processes."
    DEVELOPMENT_ALSO "It also holds, in /usr/share/doc/libcoreutils-dev, the user documentation:\nthe README (installing, linking, the table of the operations) and\ndocs/reference.md (each operation's contract, a call of each, the names it\ntakes); and worked examples of every family, a hardware module in C among\nthem, with a CMakeLists.txt that builds them against the installed library.")

# The command-line program, a package of its own named after it, depending on the library
# of the same build and on the platform libraries it calls itself (the log sink, strings).
if(COREUTILS_BUILD_TOOL)
    set(tool_depends)
    foreach(library IN ITEMS vesk_idl vesk_log)
        coreutils_library_version(${library} version)
        coreutils_debian_runtime_name(${library} name)
        list(APPEND tool_depends "${name} (>= ${version})")
    endforeach()
    list(JOIN tool_depends ", " CPACK_DEBIAN_TOOL_PACKAGE_DEPENDS)
    set(CPACK_DEBIAN_TOOL_PACKAGE_NAME velmora-audio-inspect)
    set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_TOOL_PACKAGE_SHLIBDEPS ON)
    set(CPACK_COMPONENT_TOOL_DEPENDS Runtime)
    set(CPACK_COMPONENT_TOOL_DESCRIPTION
        "CoreUtils audio record conversions - command-line program\nvelmora-audio-inspect runs every conversion of CoreUtils from the shell: flag\nmasks and flag names, device addresses, sink and source track metadata and\nmicrophone characteristics, read and printed as JSON or as the raw legacy\nrecords that hardware modules exchange.")
    coreutils_library_directory(CoreUtils directory)
    list(APPEND CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${directory})
    coreutils_debian_documents(Tool velmora-audio-inspect)
    list(APPEND CPACK_COMPONENTS_ALL Tool)
endif()
include(CPack)
