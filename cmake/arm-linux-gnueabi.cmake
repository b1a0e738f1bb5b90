# arm-linux-gnueabi.cmake: builds Korvan for 32-bit soft-float ARM Linux: Debian's armel by
# default, which stands in for the GP2X in the tests, or the console itself with its toolchain.
#   cmake -S . -B build-armel -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabi.cmake
# By default it uses Debian's arm-linux-gnueabi cross compiler and the sysroot that
# scripts/armel-sysroot builds; another ARM toolchain (such as the GP2X's own) sets
#   KORVAN_CROSS_PREFIX  the compilers' name up to "gcc"/"g++", e.g. /opt/gp2x/bin/arm-linux-
#   KORVAN_SYSROOT       the folder holding that machine's libraries and headers
#   KORVAN_CROSS_FLAGS   flags for its processor, e.g. -mcpu=arm920t
# as cache variables or in the environment. Programs built here (the tests) are run under
# qemu-arm-static where it is installed.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

# The toolchain file is read again for each compiler check: the environment is what reaches those.
if(NOT DEFINED KORVAN_CROSS_PREFIX)
  if(DEFINED ENV{KORVAN_CROSS_PREFIX})
    set(KORVAN_CROSS_PREFIX "$ENV{KORVAN_CROSS_PREFIX}")
  else()
    set(KORVAN_CROSS_PREFIX arm-linux-gnueabi-)
  endif()
endif()
if(NOT DEFINED KORVAN_SYSROOT)
  if(DEFINED ENV{KORVAN_SYSROOT})
    set(KORVAN_SYSROOT "$ENV{KORVAN_SYSROOT}")
  elseif(DEFINED ENV{KORVAN_ARMEL_SYSROOT})
    set(KORVAN_SYSROOT "$ENV{KORVAN_ARMEL_SYSROOT}")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(KORVAN_SYSROOT "$ENV{XDG_CACHE_HOME}/korvan/armel-sysroot")
  else()
    set(KORVAN_SYSROOT "$ENV{HOME}/.cache/korvan/armel-sysroot")
  endif()
endif()
if(NOT DEFINED KORVAN_CROSS_FLAGS)
  set(KORVAN_CROSS_FLAGS "$ENV{KORVAN_CROSS_FLAGS}")
endif()
set(KORVAN_CROSS_PREFIX "${KORVAN_CROSS_PREFIX}" CACHE STRING "ARM compilers' name up to gcc/g++")
set(KORVAN_SYSROOT "${KORVAN_SYSROOT}" CACHE PATH "ARM libraries and headers")
set(KORVAN_CROSS_FLAGS "${KORVAN_CROSS_FLAGS}" CACHE STRING "ARM processor flags")
set(ENV{KORVAN_CROSS_PREFIX} "${KORVAN_CROSS_PREFIX}")
set(ENV{KORVAN_SYSROOT} "${KORVAN_SYSROOT}")
set(ENV{KORVAN_CROSS_FLAGS} "${KORVAN_CROSS_FLAGS}")

if(NOT IS_DIRECTORY "${KORVAN_SYSROOT}")
  message(FATAL_ERROR "No ARM sysroot at ${KORVAN_SYSROOT}: "
                      "run scripts/armel-sysroot, or set KORVAN_SYSROOT")
endif()

set(CMAKE_C_COMPILER ${KORVAN_CROSS_PREFIX}gcc)
set(CMAKE_CXX_COMPILER ${KORVAN_CROSS_PREFIX}g++)
set(CMAKE_SYSROOT ${KORVAN_SYSROOT})
set(CMAKE_C_FLAGS_INIT "${KORVAN_CROSS_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${KORVAN_CROSS_FLAGS}")

# Libraries and headers come from the sysroot only; programs (the build's tools) from this machine.
set(CMAKE_FIND_ROOT_PATH ${KORVAN_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The ARM926 is an ARMv5TE like Debian's armel, and of qemu's processors the nearest to the
# GP2X's ARM920T. The sysroot gives the loader and the libraries: its loader is started with
# the sysroot's library directories, and every other path is this machine's. (qemu's -L would
# stand the sysroot in for the root directory in every path the program opens, "/" itself
# included, so that the save's walk from the root by descriptors found the sysroot's root.)
find_program(KORVAN_QEMU_ARM qemu-arm-static)
if(KORVAN_QEMU_ARM)
  set(korvan_armel_libraries ${KORVAN_SYSROOT}/lib/arm-linux-gnueabi
      ${KORVAN_SYSROOT}/usr/lib/arm-linux-gnueabi
      ${KORVAN_SYSROOT}/usr/lib/arm-linux-gnueabi/pulseaudio)
  string(REPLACE ";" ":" korvan_armel_libraries "${korvan_armel_libraries}")
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KORVAN_QEMU_ARM} -cpu arm926
      ${KORVAN_SYSROOT}/lib/arm-linux-gnueabi/ld-linux.so.3 --library-path ${korvan_armel_libraries})
endif()
