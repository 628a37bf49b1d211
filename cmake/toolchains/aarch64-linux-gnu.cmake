# ARM64 Linux with Debian's cross compiler and the arm64 libraries installed through multiarch;
# what the build runs (the sound generator, the tests) goes through qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# The multiarch libraries live beside the build machine's own (lib/aarch64-linux-gnu), so the
# root stays /; the library architecture above keeps the searches on the arm64 copies.
find_program(TIDELINE_QEMU_AARCH64 qemu-aarch64 REQUIRED)
# Programs run against the multiarch C library (libc6:arm64), the one the arm64 libraries were
# built with. "-L /" keeps it so when the caller's environment sets QEMU_LD_PREFIX: with the
# cross compiler's own copy (/usr/aarch64-linux-gnu), an older build, a child made by fork()
# spins for ever.
set(CMAKE_CROSSCOMPILING_EMULATOR ${TIDELINE_QEMU_AARCH64} -L /)
