#!/bin/bash
# Single-core speed of this tree against an earlier commit, side by side in
# one run: builds the commit's runner (release) in a scratch worktree, then
# runs both runners in turn, ROUNDS times each, on the example's unmanaged
# scenario as a Monte Carlo run of 20 x 200 years (with SCALED=1: the
# 40-reach basin of bench/make-scaled-basin.sh, 2 x 400 years on one
# thread), checks that both wrote the same result files, and prints each
# time, the best of each and their ratio.
#
#   bench/compare-with-commit.sh [COMMIT [ROUNDS]]     (default b3faadf, 3)
#   SCALED=1 bench/compare-with-commit.sh 5d11596 5
#
# Needs this tree's release build (cmake --preset release && cmake --build
# --preset release). Scratch folders go under ${TMPDIR:-/tmp}.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
commit=${1:-b3faadf}
rounds=${2:-3}
scratch=${TMPDIR:-/tmp}/quillbrook-compare
base=$scratch/tree-$commit
new_runner=$here/build/release/cli/quillbrook-run
[ -x "$new_runner" ] || { echo "build this tree's release preset first" >&2; exit 1; }
mkdir -p "$scratch"
if [ ! -x "$base/build/release/cli/quillbrook-run" ]; then
    [ -d "$base" ] || git -C "$here" worktree add --detach "$base" "$commit" >/dev/null
    (cd "$base" && cmake --preset release >/dev/null && cmake --build --preset release --target quillbrook-run >/dev/null)
fi
base_runner=$base/build/release/cli/quillbrook-run

if [ "${SCALED:-0}" = 1 ]; then
    "$here/bench/make-scaled-basin.sh" "$scratch/scaled" >/dev/null
    basin=$scratch/scaled
    args=(--scenario scaled.toml --iterations 2 --years 400 --threads 1)
else
    basin=$here/examples/cedar-fork
    args=(--scenario unmanaged.toml --iterations 20 --years 200)
fi

run() {  # run NAME RUNNER: prints the wall seconds of one run
    local dir=$scratch/run-$1
    rm -rf "$dir"
    cp -rL "$basin" "$dir"
    local t0 t1
    t0=$(date +%s.%N)
    (cd "$dir" && taskset -c "${CPU:-0}" "$2" "${args[@]}" --quiet >/dev/null)
    t1=$(date +%s.%N)
    rm -f "$dir/results/run.toml" "$dir/results/run.log" "$dir/results/report.html" "$dir/results/.lock"
    awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f\n", b - a }'
}

base_times=(); new_times=()
for round in $(seq 1 "$rounds"); do
    b=$(run base "$base_runner"); n=$(run new "$new_runner")
    echo "round $round: $commit ${b}s, this tree ${n}s"
    base_times+=("$b"); new_times+=("$n")
done
best_base=$(printf '%s\n' "${base_times[@]}" | sort -g | head -1)
best_new=$(printf '%s\n' "${new_times[@]}" | sort -g | head -1)
echo "best: $commit ${best_base}s, this tree ${best_new}s, ratio $(awk -v a="$best_base" -v b="$best_new" 'BEGIN { printf "%.2f", a / b }')"
# A commit whose model differs from this tree's (not only in speed) writes other bytes.
diff -r "$scratch/run-base/results" "$scratch/run-new/results" >/dev/null \
    && echo "result files: the same bytes" || { echo "result files differ from $commit's" >&2; exit 1; }
