#!/usr/bin/env bash
# Builds the Debian package of Voidrift II, installing what the build needs
# first, and prints the package's path: build/package/voidrift_<version>_<arch>.deb.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"

# Debian's hardening flags, as Debian builds its own packages (CMake reads
# them when it first configures the build directory).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS

# Only what the package holds is built, each target as a few sources that
# include up to eight of its own (a unity build): the compilers read Qt's
# and the standard library's headers once a batch, not once a source. The
# code means the same, as the golden demos show, replayed from the unity
# builds of the tests.
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_INSTALL_BINDIR=games -DVOIDRIFT_BENCH=OFF -DVOIDRIFT_TESTS=OFF \
  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=8 \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build build/package --target voidrift voidrift-replay manual_page debian_changelog
rm -f build/package/voidrift_*.deb
(cd build/package && cpack -G DEB >/dev/null)
ls "$root"/build/package/voidrift_*.deb
