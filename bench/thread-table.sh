#!/bin/bash
# The thread table: runs the scaled basin (bench/make-scaled-basin.sh) with
# per-iteration streams at each thread count, one run after another, and
# prints the wall time, the speed-up and efficiency against 1 thread and the
# peak resident memory of each (GNU time), after checking that every run
# wrote the same result files (but the run record, run log, report and
# results lock, which hold the time, the threads and the process id).
#
#   bench/thread-table.sh [ITERATIONS [THREADS...]]   (default 100; 1 2 4 8 and all cores)
#
# Needs the release build (build/release/cli/quillbrook-run) and /usr/bin/time.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
runner=$here/build/release/cli/quillbrook-run
iterations=${1:-100}
shift || true
threads=("$@")
[ ${#threads[@]} -gt 0 ] || threads=(1 2 4 8 "$(nproc)")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillbrook-thread-table.XXXXXX")
echo "runs in $scratch" >&2
"$here/bench/make-scaled-basin.sh" "$scratch/basin" >/dev/null

printf '%8s %10s %9s %11s %12s\n' threads seconds speed-up efficiency "peak MB"
base=""
for n in "${threads[@]}"; do
    dir=$scratch/run-$n
    rm -rf "$dir"
    cp -r "$scratch/basin" "$dir"
    (cd "$dir" && /usr/bin/time -f "%e %M" -o time.txt "$runner" --scenario scaled.toml --iterations "$iterations" \
        --threads "$n" --quiet >/dev/null)
    read -r seconds kb < "$dir/time.txt"
    rm -f "$dir/results/run.toml" "$dir/results/run.log" "$dir/results/report.html" "$dir/results/.lock"
    [ -n "$base" ] || base=$seconds
    if [ "$n" != "${threads[0]}" ]; then
        diff -r "$scratch/run-${threads[0]}/results" "$dir/results" >/dev/null \
            || { echo "results at $n threads differ from ${threads[0]} threads" >&2; exit 1; }
    fi
    awk -v n="$n" -v s="$seconds" -v b="$base" -v kb="$kb" \
        'BEGIN { printf "%8d %10.1f %9.2f %11.2f %12.0f\n", n, s, b / s, b / s / n, kb / 1024 }'
done
echo "($iterations iterations x 400 years of the 40-reach basin; every run wrote the same result files)"
