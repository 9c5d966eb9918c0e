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

# Only what the package holds is built.
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_INSTALL_BINDIR=games -DVOIDRIFT_BENCH=OFF -DVOIDRIFT_TESTS=OFF \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build build/package --target voidrift voidrift-replay manual_page debian_changelog
rm -f build/package/voidrift_*.deb
(cd build/package && cpack -G DEB >/dev/null)
ls "$root"/build/package/voidrift_*.deb
