#!/bin/bash
# The allocator table: the scaled basin (bench/make-scaled-basin.sh) with
# per-iteration streams at 1, 8 and all cores, each run once with the C
# library's malloc and once with jemalloc preloaded (Debian's libjemalloc2),
# ROUNDS times in turn; prints the best wall time and the peak resident
# memory (GNU time) of each, after checking that both wrote the same
# result files.
#
#   bench/allocator-table.sh [ITERATIONS [ROUNDS]]   (default 30, 2; 400 years unless YEARS is set)
#
# Needs the release build (or the runner RUNNER names), /usr/bin/time and
# libjemalloc2.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
runner=${RUNNER:-$here/build/release/cli/quillbrook-run}
iterations=${1:-30}
rounds=${2:-2}
years=${YEARS:-400}
jemalloc=$(ls /usr/lib/*/libjemalloc.so.2 2>/dev/null | head -1)
[ -n "$jemalloc" ] || { echo "libjemalloc2 is not installed" >&2; exit 1; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillbrook-allocators.XXXXXX")
echo "runs in $scratch" >&2
"$here/bench/make-scaled-basin.sh" "$scratch/basin" >/dev/null

run() {  # run NAME THREADS PRELOAD: prints "seconds kb"
    local dir=$scratch/$1
    rm -rf "$dir"
    cp -r "$scratch/basin" "$dir"
    (cd "$dir" && LD_PRELOAD=$3 /usr/bin/time -f "%e %M" -o time.txt "$runner" --scenario scaled.toml \
        --iterations "$iterations" --years "$years" --threads "$2" --quiet --no-report >/dev/null)
    rm -f "$dir/results/run.toml" "$dir/results/run.log" "$dir/results/.lock"
    cat "$dir/time.txt"
}

printf '%8s %12s %10s %12s %10s\n' threads "malloc s" "malloc MB" "jemalloc s" "jemalloc MB"
for n in 1 8 "$(nproc)"; do
    best_m=""; best_j=""
    for _ in $(seq 1 "$rounds"); do
        read -r s kb < <(run "m-$n" "$n" "")
        { [ -z "$best_m" ] || awk -v a="$s" -v b="$best_m" 'BEGIN { exit !(a < b) }'; } && best_m=$s && kb_m=$kb
        read -r s kb < <(run "j-$n" "$n" "$jemalloc")
        { [ -z "$best_j" ] || awk -v a="$s" -v b="$best_j" 'BEGIN { exit !(a < b) }'; } && best_j=$s && kb_j=$kb
    done
    diff -r "$scratch/m-$n/results" "$scratch/j-$n/results" >/dev/null \
        || { echo "results with jemalloc differ at $n threads" >&2; exit 1; }
    awk -v n="$n" -v a="$best_m" -v b="$kb_m" -v c="$best_j" -v d="$kb_j" \
        'BEGIN { printf "%8d %12.1f %10.0f %12.1f %10.0f\n", n, a, b / 1024, c, d / 1024 }'
done
echo "($iterations iterations x $years years of the 40-reach basin, best of $rounds; both wrote the same result files)"
