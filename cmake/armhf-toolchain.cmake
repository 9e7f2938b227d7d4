# Cross-builds for ARMv7 hard-float with Debian's arm-linux-gnueabihf compiler against the armhf
# packages installed beside the host's (multiarch, so they live under /usr/lib/arm-linux-gnueabihf).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)

set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)

# moc, rcc and uic run on the build machine: take them from the host's Qt.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/arm-linux-gnueabihf/pkgconfig:/usr/share/pkgconfig)

# Test discovery and ctest run the ARM binaries under qemu-user; the armhf loader and libraries are
# in the host's own tree, so / is the ARM root.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L /)
