# 64-bit IBM Z, big-endian, with Debian's g++-s390x-linux-gnu.
set(COREUTILS_TRIPLE s390x-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(COREUTILS_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
