#!/bin/sh
# Makes docs/report.png: runs the example's unmanaged scenario in a scratch
# copy and takes a screenshot of its results/report.html with Debian's
# headless chromium. Usage: scripts/report-screenshot.sh [quillbrook-run]
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-"$here/build/release/cli/quillbrook-run"}
[ -x "$program" ] || program="$here/build/dev/cli/quillbrook-run"
scratch=$(mktemp -d)
cp -rL "$here/examples/cedar-fork/." "$scratch/"
"$program" -C "$scratch" --quiet --scenario unmanaged.toml >/dev/null

# The sandbox does not start as root; without the background-networking
# flags chromium tries connections a closed network refuses.
sandbox=""
if [ "$(id -u)" -eq 0 ]; then sandbox="--no-sandbox"; fi
chromium --headless $sandbox --disable-gpu --disable-background-networking --disable-component-update \
    --disable-sync --no-first-run --user-data-dir="$scratch/chromium-profile" --hide-scrollbars \
    --window-size=1200,2600 --screenshot="$scratch/report.png" "file://$scratch/results/report.html" 2>/dev/null
mkdir -p "$here/docs"
convert "$scratch/report.png" -resize 50% "$here/docs/report.png"
echo "docs/report.png from $scratch/results/report.html"
