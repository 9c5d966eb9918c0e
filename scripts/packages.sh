# Debian packages the game needs to build and run.
# shellcheck disable=SC2034
BUILD_PACKAGES=(cmake ninja-build g++ pkgconf qt6-base-dev qt6-qpa-plugins libgl-dev libxcb-xkb-dev
                libfontconfig-dev fonts-dejavu-core librsvg2-bin libopenal-dev)
# And those that building its Debian package needs on top.
PACKAGE_PACKAGES=(dpkg-dev file)
# And those its tests, benchmarks and fuzzing need on top: the desktop and
# package validators, the window manager, compositor and Qt plugin of the
# window-manager and Wayland runs among them, the load the player's-eye tests
# are run under, a sound server for the mixer's view of the game, MPFR for
# the check of the game's sine and cosine, and the cross compilers and
# emulators that replay the golden demos on arm64, armhf, i386, ppc64el and
# s390x (whose libraries come with each compiler).
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
               xvfb xdotool imagemagick x11-utils xauth python3
               desktop-file-utils appstream lintian openbox weston qt6-wayland stress-ng
               libmpfr-dev g++-aarch64-linux-gnu g++-i686-linux-gnu g++-arm-linux-gnueabihf
               g++-powerpc64le-linux-gnu g++-s390x-linux-gnu qemu-user dpkg-dev
               pulseaudio pulseaudio-utils)
# And those the web page needs to build (scripts/build-web.sh, ./run.sh --web):
# Debian's Emscripten, whose Asyncify pass comes from binaryen, python3 for
# the build's check of what Asyncify instruments, rsvg-convert for the
# installed page's icons, and Terser to shrink the page's script.
WEB_PACKAGES=(cmake ninja-build emscripten binaryen nodejs python3 librsvg2-bin node-terser)
# And those the web page's tests need on top: Google Test's sources for the
# unit tests under node, and Chromium driven over WebDriver.
WEB_TEST_PACKAGES=(googletest chromium chromium-driver python3-selenium imagemagick)
