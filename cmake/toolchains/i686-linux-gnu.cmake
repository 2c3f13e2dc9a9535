# 32-bit x86, little-endian, with Debian's g++-i686-linux-gnu.
set(COREUTILS_TRIPLE i686-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(COREUTILS_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
