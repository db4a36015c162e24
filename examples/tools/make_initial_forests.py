#!/usr/bin/env python3
"""Writes the initial forest plot files of the Cedar Fork example basin.

Each file is the stand of one 25 m x 25 m plot (0.0625 ha). A stand is given
per species as a stem density (trees/ha) and a diameter distribution (mean
and SD of DBH, cm, cut to a range); the trees of a plot are the density
times 0.0625, rounded, and their diameters are spread evenly over the
distribution (the normal quantiles at (i - 0.5) / n), so the files carry no
random draw and running the script again gives the same files. Where the
stands come from is told in examples/README.md ("Initial forest plot files").

Usage: examples/tools/make_initial_forests.py [OUTPUT_DIR]  (default examples/cedar-fork)
"""

import os
import statistics
import sys

PLOT_HA = 25.0 * 25.0 / 10000.0

# file: (comment lines, [(acronym, trees/ha, mean DBH cm, SD cm, min cm, max cm)])
STANDS = {
    "young-douglas-fir.ini": (
        [
            "Young Douglas-fir plantation, about 25 years after planting on a good site",
            "(site class II): planted at about 1000 trees/ha, 750 Douglas-fir/ha left,",
            "a few western hemlock seeded in from the stand edge.",
        ],
        [("PSME", 750, 20.0, 4.5, 9.0, 32.0), ("TSHE", 60, 9.0, 2.0, 5.0, 13.0)],
    ),
    "mature-conifer.ini": (
        [
            "Mature mixed conifer stand, about 150 years old: Douglas-fir over a",
            "western hemlock and western redcedar understorey.",
        ],
        [
            ("PSME", 145, 72.0, 13.0, 50.0, 100.0),
            ("TSHE", 145, 28.0, 9.0, 12.0, 48.0),
            ("THPL", 50, 36.0, 12.0, 15.0, 60.0),
        ],
    ),
    "streamside-alder.ini": (
        [
            "Red alder streamside stand, about 40 years old, on a flood terrace,",
            "with young western hemlock, western redcedar and a few Douglas-fir.",
        ],
        [
            ("ALRU", 560, 26.0, 6.0, 14.0, 40.0),
            ("TSHE", 130, 12.0, 4.0, 5.0, 22.0),
            ("THPL", 65, 16.0, 6.0, 6.0, 30.0),
            ("PSME", 30, 38.0, 5.0, 30.0, 46.0),
        ],
    ),
}


def trees_of(acronym, per_ha, mean, sd, low, high):
    n = int(per_ha * PLOT_HA + 0.5)
    dist = statistics.NormalDist(mean, sd)
    return [(acronym, min(high, max(low, round(dist.inv_cdf((i + 0.5) / n), 1)))) for i in range(n)]


def write(path, comments, species):
    trees = [tree for entry in species for tree in trees_of(*entry)]
    lines = ["; " + line for line in comments]
    lines.append("; One 25 m plot: every plot of a sub-zone that names this file starts with these")
    lines.append("; trees, each at a random position (the two distances are not used).")
    lines.append("; number=species acronym,DBH cm,distance to bank m,distance downstream m")
    lines.append("[trees]")
    lines.append("count=%d" % len(trees))
    lines += ["%d=%s,%.1f,0,0" % (k, acronym, dbh) for k, (acronym, dbh) in enumerate(trees, 1)]
    assert all(len(line) <= 99 for line in lines)
    with open(path, "w", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "cedar-fork")
    for name, (comments, species) in STANDS.items():
        write(os.path.join(folder, name), comments, species)


if __name__ == "__main__":
    main()
