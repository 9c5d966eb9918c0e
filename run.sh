#!/usr/bin/env bash
# Builds Voidrift II and starts it in play/, next to the shipped outline files.
# ./run.sh --web builds the web page instead and serves it on this machine
# only, at http://127.0.0.1:8000/, or on the port --port N names.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$root"
source scripts/packages.sh

if [ "${1:-}" = "--web" ]; then
  port=8000
  case "${2:-}" in
    "") ;;
    --port)
      if [ $# -ne 3 ]; then
        echo "usage: ./run.sh --web [--port N]" >&2
        exit 2
      fi
      port="$3"
      ;;
    *)
      echo "usage: ./run.sh --web [--port N]" >&2
      exit 2
      ;;
  esac
  site="$(scripts/build-web.sh)"
  exec python3 scripts/serve-page.py "$port" "$site"
fi
scripts/install-packages.sh "${BUILD_PACKAGES[@]}"

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVOIDRIFT_BENCH=OFF -DVOIDRIFT_TESTS=OFF >/dev/null
cmake --build build/release --target voidrift

mkdir -p play
for outline in data/ship.txt data/asteroid.txt; do
  cp -n "$outline" play/ 2>/dev/null || true
done
cd play
exec ../build/release/app/voidrift "$@"
