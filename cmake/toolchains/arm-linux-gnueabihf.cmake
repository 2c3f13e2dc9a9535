# 32-bit ARM with hardware floating point (armhf), little-endian, with Debian's g++-arm-linux-gnueabihf.
set(COREUTILS_TRIPLE arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(COREUTILS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
