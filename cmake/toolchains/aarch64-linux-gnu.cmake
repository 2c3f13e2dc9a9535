# 64-bit ARM, little-endian, with Debian's g++-aarch64-linux-gnu.
set(COREUTILS_TRIPLE aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(COREUTILS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
