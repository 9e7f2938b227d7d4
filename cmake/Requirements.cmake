# What the build needs, checked when it is configured: a missing piece stops the configuration
# with the Debian 12 packages that bring it (scripts/install-deps.sh installs them all), instead of
# a compiler error about a missing header later on.

# Cross-building takes the target's packages, installed beside the host's.
set(velkantor_package_suffix "")
if(CMAKE_CROSSCOMPILING AND CMAKE_LIBRARY_ARCHITECTURE STREQUAL "arm-linux-gnueabihf")
  set(velkantor_package_suffix ":armhf")
endif()

function(velkantor_require found what)
  if(${found})
    return()
  endif()
  list(TRANSFORM ARGN APPEND "${velkantor_package_suffix}")
  list(JOIN ARGN " " packages)
  message(FATAL_ERROR "${what} not found. On Debian 12 install it with: apt-get install ${packages}\n"
                      "(scripts/install-deps.sh installs everything the build and the tests need)")
endfunction()

# The program and its libraries. Qt's Gui module needs the OpenGL headers even where nothing draws
# with OpenGL.
function(velkantor_require_program_packages)
  find_package(Qt6 QUIET COMPONENTS Core Network Widgets)
  velkantor_require(Qt6_FOUND "Qt 6 (Core, Network, Widgets)" qt6-base-dev libgl-dev)
  # Window.cpp reads X events to notice a window destroyed by another client.
  find_path(VELKANTOR_XCB_INCLUDE_DIR xcb/xproto.h)
  velkantor_require(VELKANTOR_XCB_INCLUDE_DIR "The XCB headers (xcb/xproto.h)" libxcb1-dev)
endfunction()

# The tests: GoogleTest, Qt Test and, where the real program runs on a virtual X server, Xlib.
function(velkantor_require_test_packages)
  find_package(GTest QUIET)
  velkantor_require(GTest_FOUND "GoogleTest" libgtest-dev libgmock-dev)
  find_package(Qt6 QUIET COMPONENTS Test)
  velkantor_require(Qt6Test_FOUND "Qt 6 Test" qt6-base-dev)
  if(NOT CMAKE_CROSSCOMPILING)
    find_package(X11 QUIET)
    velkantor_require(X11_FOUND "Xlib (X11/Xlib.h)" libx11-dev)
  endif()
endfunction()
