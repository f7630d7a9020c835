#!/usr/bin/env bash
# Takes the README's pictures from the current build: the desktop build plays
# tests/data/playthrough.input under a virtual display (Xvfb) in frames of exactly 1/60 s, so it
# plays as the headless end-to-end test does, and saves the window at each "# screen NAME at T"
# moment of the script as docs/images/playthrough-NAME.png.
#   scripts/screenshots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
script=tests/data/playthrough.input
command -v xvfb-run >/dev/null || { echo "screenshots.sh: xvfb-run is missing (apt-get install xvfb)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
pids=()
while read -r _ _ name _ seconds; do
    out="docs/images/playthrough-$name.png"
    xvfb-run -a -s '-screen 0 800x1000x24' "$build/switchback" --fixed-step \
        --data-dir "$work/$name" --input "$script" --seconds "$seconds" --screenshot "$out" \
        >"$work/$name.log" 2>&1 &
    pids+=("$!:$name")
done < <(grep '^# screen ' "$script")
status=0
for entry in "${pids[@]}"; do
    if wait "${entry%%:*}"; then
        echo "docs/images/playthrough-${entry#*:}.png"
    else
        echo "screenshots.sh: ${entry#*:} failed; its log:" >&2
        cat "$work/${entry#*:}.log" >&2
        status=1
    fi
done
exit "$status"
