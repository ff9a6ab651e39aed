# Tool chain of the operator panel: 32-bit ARM Linux, hard-float, with
# Debian's cross compilers (gcc-arm-linux-gnueabihf, g++-arm-linux-gnueabihf).
# Target programs run here under user-mode emulation (qemu-user), which is
# what ctest uses to run the tests of this build.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(PF_TARGET_TRIPLE arm-linux-gnueabihf)
set(PF_TARGET_SYSROOT /usr/${PF_TARGET_TRIPLE})

set(CMAKE_C_COMPILER ${PF_TARGET_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${PF_TARGET_TRIPLE}-g++)

set(CMAKE_FIND_ROOT_PATH ${PF_TARGET_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(PF_QEMU_ARM qemu-arm)
if(PF_QEMU_ARM)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PF_QEMU_ARM} -L ${PF_TARGET_SYSROOT})
endif()
