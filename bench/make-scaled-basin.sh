#!/bin/bash
# Makes the scaled basin of the thread and rank tables in DIR (replaced):
# 40 reaches in 8 sections of 5 (an outlet main stem, two tributaries into
# it, two into each of those, one more), each reach's line, reach log file
# and bank stands taken in turn from the example basin's 7 reaches
# (examples/cedar-fork), with the forest model on; and its scenario,
# scaled.toml: a Monte Carlo run of 100 iterations x 400 years in
# per-iteration streams.
#
#   bench/make-scaled-basin.sh DIR
#   cd DIR && quillbrook-run --scenario scaled.toml --threads N --quiet
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
example=$here/examples/cedar-fork
dir=${1:?usage: make-scaled-basin.sh DIR}
rm -rf "$dir"
mkdir -p "$dir"
for f in psme.ini tshe.ini thpl.ini alru.ini mature-conifer.ini young-douglas-fir.ini streamside-alder.ini \
         NF-1.RLF NF-2.RLF SF-1.RLF SF-2.RLF Main-1.RLF Main-2.RLF Main-3.RLF; do
    cp -L "$example/$f" "$dir/$f"
done

# The example's reaches: length, width, width SD, forest type, elevation; log file; stands.
lines=("250,2.5,0.6,2,700" "300,3.2,0.8,2,610" "200,2.0,0.5,3,680" "350,3.0,0.7,3,560"
       "400,5.5,1.2,1,420" "450,7.0,1.5,1,300" "500,9.0,1.8,4,180")
stands=('"mature-conifer.ini", "mature-conifer.ini", "young-douglas-fir.ini", ""'
        '"streamside-alder.ini", "mature-conifer.ini", "young-douglas-fir.ini", ""'
        '"streamside-alder.ini", "streamside-alder.ini", "young-douglas-fir.ini", ""')
stand_of=(0 0 0 0 1 1 2)
# Section s drains into downstream[s] (0: the outlet).
downstream=(0 0 1 1 2 2 3 3 4)

{
    echo "; The scaled basin: 40 reaches in 8 sections, made by bench/make-scaled-basin.sh."
    echo "[logFile]"
    echo "count=7"
    echo "1=NF-1.RLF"; echo "2=NF-2.RLF"; echo "3=SF-1.RLF"; echo "4=SF-2.RLF"
    echo "5=Main-1.RLF"; echo "6=Main-2.RLF"; echo "7=Main-3.RLF"
    echo "[section]"
    echo "count=8"
    for s in $(seq 1 8); do echo "$s=$s,0,0,0,0,0,0,${downstream[$s]}"; done
    echo "[reaches]"
    echo "count=40"
    n=0
    for s in $(seq 1 8); do
        for k in $(seq 1 5); do
            e=$((n % 7)); n=$((n + 1))
            echo "$n=$s,S$s-$k,${lines[$e]},0,0,$((e + 1))"
        done
    done
} > "$dir/quillbrook.bsn"

{
    echo "# The scaled basin's run: 100 iterations x 400 years, the forest model on,"
    echo "# every reach's left bank from the example stands (the right mirrors it)."
    echo "format = 1"
    echo
    echo "[run]"
    echo "years = 400"
    echo "monte_carlo = true"
    echo "iterations = 100"
    echo "per_iteration_streams = true"
    echo
    echo "[results]"
    echo "print_interval = 10"
    echo
    echo "[environment]"
    echo "forest_model = true"
    n=0
    for s in $(seq 1 8); do
        for k in $(seq 1 5); do
            e=$((n % 7)); n=$((n + 1))
            echo
            echo "[[reach]]"
            echo "name = \"S$s-$k\""
            echo "[reach.left]"
            echo "initial_forest_file = [${stands[${stand_of[$e]}]}]"
        done
    done
} > "$dir/scaled.toml"
echo "made $dir: quillbrook.bsn (40 reaches) and scaled.toml"
