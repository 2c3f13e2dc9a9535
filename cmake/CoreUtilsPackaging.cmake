# Debian packages of the product alone, libcoreutilsMAJOR and libcoreutils-dev, depending
# on the platform's packages by name (the stand-ins under platform/ have packages of their
# own). Build them with the `package` presets. The source package has a name that Debian
# does not use: its own coreutils is another program.

set(COREUTILS_DEBIAN_SOURCE velmora-coreutils)
include(${CMAKE_CURRENT_LIST_DIR}/CoreUtilsDebian.cmake)
set(CPACK_PACKAGE_NAME libcoreutils)
coreutils_debian_packages(CoreUtils RUNTIME_COMPONENT Runtime DEVELOPMENT_COMPONENT Development
    SUMMARY "CoreUtils audio record conversions"
    DESCRIPTION "CoreUtils converts audio descriptions between the legacy C records exchanged\nwith hardware modules and the interface records that travel between processes.")
include(CPack)
