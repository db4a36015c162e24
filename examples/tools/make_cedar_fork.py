#!/usr/bin/env python3
"""Writes the wood and tree inputs of the Cedar Fork example basin.

The basin file itself (quillbrook.bsn) is written by hand; this script
writes the reach log files, the tree kill files and the flow file from
fixed seeds, so running it again gives the same files. The numbers are
drawn from distributions set to published ranges for small streams of the
western Cascades and Coast Range of Oregon and Washington:

- wood load 15-35 pieces per 100 m, pieces at least 10 cm thick and 1 m
  long, median length about 4 m, diameters mostly 15-60 cm (Bilby & Ward
  1989; Harmon et al. 1986);
- dead riparian trees of the species and sizes of mature conifer stands
  with streamside red alder (Franklin & Dyrness 1973);
- yearly flows from the same log-normal distribution the program uses for
  generated flows (mean 2.33, SD 16), kept within 1..100.

Usage: examples/tools/make_cedar_fork.py [OUTPUT_DIR]  (default examples/cedar-fork)
"""

import math
import os
import random
import sys

# name, length m, width m, species weights (PSME, TSHE, THPL, ALRU), pieces per 100 m
REACHES = {
    "NF-1": (250, 2.5, (0.45, 0.30, 0.15, 0.10), 32),
    "NF-2": (300, 3.2, (0.40, 0.30, 0.15, 0.15), 28),
    "SF-1": (200, 2.0, (0.35, 0.40, 0.20, 0.05), 35),
    "SF-2": (350, 3.0, (0.40, 0.30, 0.15, 0.15), 26),
    "Main-1": (400, 5.5, (0.40, 0.25, 0.15, 0.20), 22),
    "Main-2": (450, 7.0, (0.35, 0.20, 0.15, 0.30), 18),
    "Main-3": (500, 9.0, (0.30, 0.20, 0.10, 0.40), 15),
}
SPECIES = ("PSME", "TSHE", "THPL", "ALRU")

# Reach log files: one per reach, in this order in the basin file.
LOG_FILES = ["NF-1", "NF-2", "SF-1", "SF-2", "Main-1", "Main-2", "Main-3"]
# Tree kill files: the reaches whose dead trees are listed.
TREE_FILES = ["NF-1", "SF-2", "Main-1", "Main-3"]

# DBH range (cm) of dead trees and fall-year-independent death year range.
DBH_RANGE = {"PSME": (30, 140), "TSHE": (20, 90), "THPL": (30, 160), "ALRU": (15, 55)}


def pick(rng, weights):
    return rng.choices(SPECIES, weights=weights)[0]


def reach_logs(rng, name):
    length, width, weights, density = REACHES[name]
    count = round(rng.uniform(0.8, 1.2) * density * length / 100.0)
    lines = []
    for k in range(1, count + 1):
        species = pick(rng, weights)
        top = rng.uniform(12.0, 45.0) if species != "ALRU" else rng.uniform(11.0, 30.0)
        log_length = min(max(rng.lognormvariate(math.log(4.0), 0.6), 1.2), 25.0)
        taper = rng.uniform(0.5, 1.8)
        base = min(top + taper * log_length, 160.0)
        base_out = top_out = 0.0
        if log_length > width and rng.random() < 0.5:
            spare = log_length - width
            base_out = round(rng.uniform(0.0, spare * 0.5), 2)
            if rng.random() < 0.4:
                top_out = round(rng.uniform(0.0, spare * 0.4), 2)
        age = rng.randint(0, 60) if species != "ALRU" else rng.randint(0, 15)
        position = round(rng.uniform(1.0, length - 1.0), 1) if rng.random() < 0.8 else 0.0
        lines.append(f"{k}={species},{log_length:.2f},{base_out:.2f},{top_out:.2f},"
                     f"{top:.1f},{base:.1f},{age},0,{position},0,0")
    header = [
        f";{name}.RLF: wood in reach {name} at the start of a run",
        ";fields: number=species,length m,base-end out m,top-end out m,top diameter cm,",
        ";  base diameter cm,age yr,reserved,position m from the top of the reach (0: drawn),",
        ";  distance moved m,reserved flag",
    ]
    return header + [f"count= {count}"] + lines


def tree_kill(rng, name):
    length, width, weights, density = REACHES[name]
    count = rng.randint(12, 22)
    lines = []
    for k in range(1, count + 1):
        species = pick(rng, weights)
        lo, hi = DBH_RANGE[species]
        dbh = round(rng.uniform(lo, hi), 1)
        died = rng.randint(0, 150)
        height = 0.0  # drawn from the species' height curve
        bank = round(rng.uniform(0.5, 25.0), 1) if rng.random() < 0.5 else 0.0
        trees = 2 if rng.random() < 0.15 else 1
        angle = round(rng.uniform(150.0, 210.0), 0) if rng.random() < 0.3 else 0.0
        down = round(rng.uniform(1.0, length - 1.0), 1) if rng.random() < 0.4 else 0.0
        side = rng.choice((1, 2))
        lines.append(f"{k}={species},{side},{dbh},{died},{height:g},{bank:g},{trees},-1,{angle:g},{down:g}")
    header = [
        f";{name}.tkf: dead trees beside reach {name}, used in place of the forest model",
        ";fields: number=species,side (1 left, 2 right),DBH cm,year of death,height m (0: from DBH),",
        ";  distance to bank m (0: drawn),tree count,year fell (-1),fall angle degrees (0: drawn),",
        ";  distance from the top of the reach m (0: drawn)",
    ]
    return header + [f"count= {count}"] + lines


def flows(rng, years):
    mean, sd = 2.33, 16.0
    sigma2 = math.log((mean * mean + sd * sd) / (mean * mean))
    mu = math.log(mean * mean / math.sqrt(mean * mean + sd * sd))
    values = []
    while len(values) < years:
        q = math.exp(rng.gauss(mu, math.sqrt(sigma2)))
        if 1.0 <= q <= 100.0:
            values.append(q)
    text = f"count= {years}\n"
    for year, q in enumerate(values, start=1):
        text += f"Year {year}, {q:f}\n "
    return text


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "cedar-fork")
    rng = random.Random(20261222)
    for name in LOG_FILES:
        with open(os.path.join(out, f"{name}.RLF"), "w", newline="\n") as f:
            f.write("\n".join(reach_logs(rng, name)) + "\n")
    for name in TREE_FILES:
        with open(os.path.join(out, f"{name}.tkf"), "w", newline="\n") as f:
            f.write("\n".join(tree_kill(rng, name)) + "\n")
    with open(os.path.join(out, "cedar-fork.flo"), "w", newline="\n") as f:
        f.write(flows(rng, 100))


if __name__ == "__main__":
    main()
