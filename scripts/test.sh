#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the optimised build (unit, end-to-end
# and desktop screenshot tests) and the address/undefined-behaviour sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check_format.sh

jobs=$(nproc)
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"

# The desktop tests open a real window: give them a virtual display when there is none.
xvfb=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi

status=0
"${xvfb[@]}" ctest --preset default -j "$jobs" || status=1
ctest --preset asan -j "$jobs" -LE desktop || status=1
exit $status
