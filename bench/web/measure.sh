#!/usr/bin/env bash
# Builds the web page as scripts/build-web.sh does and measures it in headless
# Chromium against a bare canvas page (bench/web/measure_page.py): the
# browser's figures of docs/PERFORMANCE.md. Takes about two minutes; extra
# arguments go to measure_page.py (e.g. --seconds 60).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
source scripts/packages.sh
scripts/install-packages.sh "${WEB_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}"
site="$(scripts/build-web.sh)"
# Debian's selenium belongs to Debian's python.
exec /usr/bin/python3 -B bench/web/measure_page.py "$site" "$@"
