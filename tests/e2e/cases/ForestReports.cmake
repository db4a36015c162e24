# The tidy tables of forest-model runs of the example basin, read with
# Python's standard csv module: every row of results/tidy/forest.csv is one
# value printed in the forest reports under results/forest/, equal to it at
# its printed precision, and every printed value has its row. The checker is
# written here, at configure time, into the build tree; without python3 the
# tests are skipped.

set(forest_tidy_check ${CMAKE_CURRENT_BINARY_DIR}/e2e-forest/check_forest_tidy.py)
file(WRITE ${forest_tidy_check} [=[
import csv, glob, os, re, shutil, struct, subprocess, sys

program, fixture, workdir = sys.argv[1:4]
args = sys.argv[4:]
shutil.rmtree(workdir, ignore_errors=True)
shutil.copytree(fixture, workdir)
run = subprocess.run([program] + args, cwd=workdir, capture_output=True, text=True)
if run.returncode != 0:
    sys.exit(f"quillbrook-run {' '.join(args)} exited {run.returncode}:\n{run.stderr}")
os.chdir(workdir)

def read(path):
    with open(path, newline="") as f:
        reader = csv.DictReader(f)
        return reader.fieldnames, list(reader)

stream_columns, stream = read("results/tidy/stream.csv")
assert stream_columns == ["run", "iterations", "reach", "year", "variable", "unit", "mean", "sd"], stream_columns
assert stream, "stream.csv has no rows"
columns, rows = read("results/tidy/forest.csv")
assert columns == ["run", "iterations", "reach", "bank", "zone", "species", "size_class", "year",
                   "variable", "unit", "mean", "sd"], columns

STAND = ["live_trees", "basal_area", "leaf_area", "biomass"]
GROUPS = ["all", "conifer", "deciduous"]
SIZE_CLASSES = {"Trees per hectare for each species": "live_trees_by_dbh",
                "Basal area per hectare for each species": "basal_area_by_dbh",
                "DEAD Trees per hectare": "dead_trees_by_dbh"}

# (reach, bank, zone, species, size_class, year, variable) -> (mean, sd, significant digits)
printed = {}

def keep(key, mean, sd, digits):
    assert key not in printed, f"{key} printed twice"
    printed[key] = (mean, sd, digits)

def fixed_width_fields(line):
    # Fields of at least 9 characters, right-aligned: a shorter value starts
    # with a blank; a longer one (0.00035336) overflows its field and runs
    # until the blank that starts the next field. Two long values side by
    # side would read as one, which float() below then refuses.
    fields, p = [], 0
    while p < len(line):
        if line[p] == " ":
            fields.append(line[p:p + 9].strip())
            p += 9
        else:
            end = line.find(" ", p)
            end = len(line) if end < 0 else end
            fields.append(line[p:end])
            p = end
    for f in fields:
        float(f)
    return fields

for path in sorted(glob.glob("results/forest/*ForSum?.out")):
    name = os.path.basename(path)
    reach, bank = name[:-len("ForSumL.out")], "left" if name[-5] == "L" else "right"
    section, zone, year, species, line_in_table = None, -1, None, [], 0
    for line in open(path, newline="").read().split("\n"):
        if "Short Summary" in line: section, zone = "short", -1; continue
        if "LONG SUMMARY" in line: section = "long"; continue
        if "Wanna graph basal area?" in line: section = "basal area by species"; continue
        found = [v for k, v in SIZE_CLASSES.items() if line.startswith(k)]
        if found: section = found[0]; continue
        if "MEAN ANNUAL DBH" in line: section, zone = "dbh", -1; continue
        if "Annual Mortality Rate" in line: section, zone = "mortality", -1; continue
        if line.startswith("Subzone: "): zone += 1; continue
        if line.startswith("Year: "): year = line[6:]; continue
        if line.startswith("DClass\t"):
            species = [s for s in line.split("\t")[1:] if s and s != "Total"]
            line_in_table = 0
            continue
        if section == "short" and re.match(r"^\d+\t", line):
            v = line.rstrip("\t").split("\t")
            for q, variable in enumerate(STAND):
                keep((reach, bank, str(zone), "", "", v[0], variable), v[1 + 2 * q], v[2 + 2 * q], 4)
        elif section == "long" and (re.match(r"^\S+   ", line) or line.startswith("Total\t")):
            label, rest = ("total", line[6:]) if line.startswith("Total\t") else line.split("   ", 1)
            v = rest.rstrip("\t").split("\t")
            for q, variable in enumerate(STAND):
                keep((reach, bank, "", label, "", year, variable), v[2 * q], v[2 * q + 1], 4)
        elif section in SIZE_CLASSES.values() and re.match(r"^[0-9.e+-]+\t", line):
            v = line.rstrip("\t").split("\t")
            size_class = "total" if line_in_table == 21 else str(10 * line_in_table)
            assert line_in_table == 21 or v[0] == size_class, (path, line)
            for s, label in enumerate(species + ["total"]):
                keep((reach, bank, "", label, size_class, year, section), v[1 + 2 * s], v[2 + 2 * s], 4)
            line_in_table += 1
        elif section in ("dbh", "mortality") and re.match(r"^ +\d+ ", line):
            v = fixed_width_fields(line)
            for k in range(len(v) // 2):
                variable = "mortality" if section == "mortality" else ("mean_dbh_live", "mean_dbh_dead")[k // 3]
                keep((reach, bank, str(zone), GROUPS[k % 3], "", v[0], variable), v[1 + 2 * k], v[2 + 2 * k],
                     5 if section == "dbh" else 4)

def as_printed(text, digits):
    value = struct.unpack("f", struct.pack("f", float(text)))[0]  # the 32-bit value the text stands for
    return "%.*g" % (digits, value)

monte_carlo = "--iterations" in args
assert len(rows) == len(printed), f"{len(rows)} rows for {len(printed)} printed values"
for row in rows:
    key = (row["reach"], row["bank"], row["zone"], row["species"], row["size_class"], row["year"], row["variable"])
    assert key in printed, f"row {key} is not in the reports"
    mean, sd, digits = printed[key]
    assert row["run"] == ("monte_carlo" if monte_carlo else "single"), row
    assert as_printed(row["mean"], digits) == mean, (key, row["mean"], mean)
    if monte_carlo:
        assert as_printed(row["sd"], digits) == sd, (key, row["sd"], sd)
    else:
        assert row["sd"] == "" and sd == "0", (key, row["sd"], sd)
print(f"{len(rows)} rows agree with {len(glob.glob('results/forest/*ForSum?.out'))} forest reports")
]=])

find_program(QUILLBROOK_PYTHON3 python3)
foreach(kind single monte_carlo)
    if(kind STREQUAL single)
        set(args --scenario unmanaged.toml --forest-model --years 25 --print-interval 10 --tidy --quiet)
    else()
        set(args --scenario managed.toml --forest-model --years 20 --iterations 2 --print-interval 10 --tidy --quiet)
    endif()
    if(QUILLBROOK_PYTHON3)
        add_test(NAME e2e.forest_tidy_table_agrees_with_reports_${kind}
            COMMAND ${QUILLBROOK_PYTHON3} ${forest_tidy_check} $<TARGET_FILE:quillbrook-run>
                ${QUILLBROOK_EXAMPLES_DIR}/cedar-fork ${CMAKE_CURRENT_BINARY_DIR}/e2e/forest_tidy_${kind} ${args})
    else()
        add_test(NAME e2e.forest_tidy_table_agrees_with_reports_${kind}
            COMMAND ${CMAKE_COMMAND} -E echo "SKIPPED: python3 not found")
        set_tests_properties(e2e.forest_tidy_table_agrees_with_reports_${kind}
            PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED:")
    endif()
endforeach()
