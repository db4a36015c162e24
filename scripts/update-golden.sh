#!/bin/sh
# Regenerates the golden files of tests/golden/ from the release build:
# for every case of tests/golden/cases.txt, runs quillbrook-run in a scratch
# copy of the example basin and keeps its results/ folder and the flow file
# it generated. Explain the change of any golden file in the commit message.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
(cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release >/dev/null)
runner="$root/build/release/cli/quillbrook-run"
grep -v '^#' "$root/tests/golden/cases.txt" | while IFS='|' read -r name args; do
    [ -n "$name" ] || continue
    scratch=$(mktemp -d)
    cp -rL "$root/examples/cedar-fork/." "$scratch/"
    # shellcheck disable=SC2086
    (cd "$scratch" && "$runner" $args >/dev/null)
    rm -rf "$root/tests/golden/$name"
    mkdir -p "$root/tests/golden/$name"
    cp -r "$scratch/results" "$root/tests/golden/$name/"
    # The run record and the run log hold the start and elapsed times, the
    # lock file the process id, the report its own layout: never golden.
    rm -f "$root/tests/golden/$name/results/run.toml" "$root/tests/golden/$name/results/run.log" \
        "$root/tests/golden/$name/results/report.html" "$root/tests/golden/$name/results/.lock"
    for f in "$scratch"/*.flo; do
        [ -e "$f" ] || continue
        if ! cmp -s "$f" "$root/examples/cedar-fork/$(basename "$f")" 2>/dev/null; then
            cp "$f" "$root/tests/golden/$name/"
        fi
    done
    rm -rf "$scratch"
    echo "golden $name: $(cd "$root/tests/golden/$name" && find . -type f | wc -l) files"
done
