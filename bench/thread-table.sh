#!/bin/bash
# The thread table: runs the scaled basin (bench/make-scaled-basin.sh) with
# per-iteration streams at each thread count, one run after another, and
# prints the wall time, the speed-up and efficiency against 1 thread and the
# peak resident memory of each (GNU time), after checking that every run
# wrote the same result files (but the run record, run log, report and
# results lock, which hold the time, the threads and the process id).
# Beside each thread count N > 1 it runs N independent single-thread
# processes at once, each with ITERATIONS / N iterations, and prints their
# wall time and the threads' time against it: the loss that N workers
# suffer from sharing the machine's memory system, without any thread
# sharing.
#
#   bench/thread-table.sh [ITERATIONS [THREADS...]]   (default 100; 1 2 4 8 and all cores)
#   YEARS=100 bench/thread-table.sh 120               (shorter iterations: 400 years unless set)
#
# Needs the release build (build/release/cli/quillbrook-run, or the runner
# RUNNER names) and /usr/bin/time.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
runner=${RUNNER:-$here/build/release/cli/quillbrook-run}
iterations=${1:-100}
years=${YEARS:-400}
shift || true
threads=("$@")
[ ${#threads[@]} -gt 0 ] || threads=(1 2 4 8 "$(nproc)")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillbrook-thread-table.XXXXXX")
echo "runs in $scratch" >&2
"$here/bench/make-scaled-basin.sh" "$scratch/basin" >/dev/null

printf '%8s %10s %9s %11s %12s %12s %14s\n' threads seconds speed-up efficiency "peak MB" "N procs s" "threads/procs"
base=""
for n in "${threads[@]}"; do
    dir=$scratch/run-$n
    rm -rf "$dir"
    cp -r "$scratch/basin" "$dir"
    (cd "$dir" && /usr/bin/time -f "%e %M" -o time.txt "$runner" --scenario scaled.toml --iterations "$iterations" \
        --years "$years" --threads "$n" --quiet >/dev/null)
    read -r seconds kb < "$dir/time.txt"
    rm -f "$dir/results/run.toml" "$dir/results/run.log" "$dir/results/report.html" "$dir/results/.lock"
    [ -n "$base" ] || base=$seconds
    if [ "$n" != "${threads[0]}" ]; then
        diff -r "$scratch/run-${threads[0]}/results" "$dir/results" >/dev/null \
            || { echo "results at $n threads differ from ${threads[0]} threads" >&2; exit 1; }
    fi
    procs=""
    if [ "$n" -gt 1 ] && [ $((iterations % n)) -eq 0 ]; then
        for p in $(seq 1 "$n"); do
            rm -rf "$scratch/proc-$p"
            cp -r "$scratch/basin" "$scratch/proc-$p"
        done
        t0=$(date +%s.%N)
        for p in $(seq 1 "$n"); do
            (cd "$scratch/proc-$p" && "$runner" --scenario scaled.toml --iterations $((iterations / n)) --years "$years" --threads 1 \
                --quiet --no-report >/dev/null) &
        done
        wait
        t1=$(date +%s.%N)
        procs=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", b - a }')
        rm -rf "$scratch"/proc-*
    fi
    awk -v n="$n" -v s="$seconds" -v b="$base" -v kb="$kb" -v p="$procs" \
        'BEGIN { printf "%8d %10.1f %9.2f %11.2f %12.0f %12s %14s\n", n, s, b / s, b / s / n, kb / 1024,
                 p == "" ? "-" : p, p == "" ? "-" : sprintf("%.2f", s / p) }'
done
echo "($iterations iterations x $years years of the 40-reach basin; every run wrote the same result files)"
