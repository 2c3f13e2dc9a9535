# Cross build with one of Debian's g++-<triple> compilers: the triple file sets
# COREUTILS_TRIPLE, CMAKE_SYSTEM_PROCESSOR and COREUTILS_QEMU, then includes this file.
# Target programs run under qemu-user, so CTest runs the test suite as it would on the
# device; the emulator is cached so that scripts can run target programs the same way.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${COREUTILS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${COREUTILS_TRIPLE}-g++)

set(COREUTILS_SYSROOT /usr/${COREUTILS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH ${COREUTILS_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The target's libraries come from the sysroot first: without the path, the target's loader
# would follow the build machine's library cache, which on x86-64 lists its own 32-bit C
# library (libc6-i386), of another build than the loader, and threads then never start.
set(CMAKE_CROSSCOMPILING_EMULATOR ${COREUTILS_QEMU} -L ${COREUTILS_SYSROOT} -E LD_LIBRARY_PATH=${COREUTILS_SYSROOT}/lib
    CACHE STRING "Runs programs built for the target on the build machine" FORCE)
