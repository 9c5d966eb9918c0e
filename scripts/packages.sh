# Debian packages the game needs to build and run.
# shellcheck disable=SC2034
BUILD_PACKAGES=(cmake ninja-build g++ pkgconf qt6-base-dev qt6-qpa-plugins libgl-dev libxcb-xkb-dev
                fonts-dejavu-core)
# And those its tests, benchmarks and fuzzing need on top.
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
               xvfb xdotool imagemagick x11-utils xauth python3)
