#!/usr/bin/env bash
# Builds the game's web page with Debian's Emscripten: static files that any
# static web host can serve (voidrift.html with voidrift.js and voidrift.wasm,
# and index.html, which leads to voidrift.html). Prints their folder; the
# build's own output goes to the standard error.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source scripts/packages.sh
scripts/install-packages.sh "${WEB_PACKAGES[@]}" >&2

# em++ runs JavaScript tools that look for their modules (acorn) in Debian's
# node folder, which a node from elsewhere on the PATH does not search.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOIDRIFT_TESTS=OFF >&2
cmake --build build/web --target voidrift-page >&2
echo "$root/build/web/site"
