# The basin checker and result file names.
quillbrook_e2e(NAME check_example EXIT 0 ARGS -C ${QUILLBROOK_EXAMPLES_DIR}/cedar-fork --check
    STDOUT "Sections \\(3\\).*section 1 +downstream outlet +reaches: Main-1, Main-2, Main-3.*NF-1 +250.*NF-1\\.tkf +19 +NF-1\\.RLF +80.*Messages \\(0\\):\n  none"
    NO_STDERR)
quillbrook_e2e(NAME check_broken_basin EXIT 1 ARGS --check
    FIXTURE ${QUILLBROOK_EXAMPLES_DIR}/cedar-fork ${QUILLBROOK_E2E_DATA}/broken-basin
    STDOUT "Reaches \\(1\\).*File Error: Invalid section description reading reach 2"
    STDERR "File Error: Invalid section description reading reach 2")
quillbrook_e2e(NAME run_broken_basin_goes_on EXIT 0 ARGS --years 5 --keep-going
    FIXTURE ${QUILLBROOK_EXAMPLES_DIR}/cedar-fork ${QUILLBROOK_E2E_DATA}/broken-basin
    STDERR "File Error: Invalid section description reading reach 2"
    EXISTS results/stream/Good.out)
# Inputs that fail stop the run: nothing under results/, every message, then
# one line naming the count and the working directory.
quillbrook_e2e(NAME run_broken_basin_stops EXIT 1 ARGS --years 5
    FIXTURE ${QUILLBROOK_EXAMPLES_DIR}/cedar-fork ${QUILLBROOK_E2E_DATA}/broken-basin
    STDERR "File Error: Invalid section description reading reach 2\n.*quillbrook-run: 1 input error in /[^\n]*/e2e/run_broken_basin_stops: nothing was run and nothing written; --keep-going runs with what was read\n$"
    ABSENT results)
# The example's basin run from a folder without its species files: the
# species, and so every log's species, are missing.
quillbrook_e2e(NAME run_without_species_stops EXIT 1 ARGS ${QUILLBROOK_EXAMPLES_DIR}/cedar-fork/quillbrook.bsn --years 5
    STDERR "Warning: Unable to open species file psme.ini\n.*File Error: Error opening file: NF-1.tkf\n.*quillbrook-run: 15 input errors in /[^\n]*/e2e/run_without_species_stops: nothing was run"
    ABSENT results)
quillbrook_e2e(NAME run_without_species_keeps_going EXIT 0
    ARGS ${QUILLBROOK_EXAMPLES_DIR}/cedar-fork/quillbrook.bsn --years 2 --keep-going --quiet
    STDERR "Warning: Unable to open species file psme.ini"
    EXISTS results/run.toml results/stream/NF-1.out)
quillbrook_e2e(NAME basin_not_opened_says_why EXIT 1 ARGS --years 2 no-such.bsn
    STDERR "quillbrook-run: cannot open basin file no-such.bsn: No such file or directory"
    ABSENT results)
# An initial forest file that is missing fails the check and the run, before the first year.
quillbrook_e2e(NAME check_missing_initial_forest EXIT 1 ARGS --check --scenario missing-stand.toml
    FIXTURE ${QUILLBROOK_EXAMPLES_DIR}/cedar-fork ${QUILLBROOK_E2E_DATA}/missing-stand
    STDOUT "File Error: Can't read tree.ini file. in no-such-stand.ini")
quillbrook_e2e(NAME run_missing_initial_forest_stops EXIT 1 ARGS --scenario missing-stand.toml --years 2
    FIXTURE ${QUILLBROOK_EXAMPLES_DIR}/cedar-fork ${QUILLBROOK_E2E_DATA}/missing-stand
    STDERR "File Error: Can't read tree.ini file. in no-such-stand.ini\nquillbrook-run: 1 input error"
    ABSENT results)
quillbrook_e2e(NAME run_missing_flow_file_stops EXIT 1 ARGS --flow-type file --flow-file no-such.flo --years 2
    FIXTURE ${QUILLBROOK_EXAMPLES_DIR}/cedar-fork
    STDERR "Error: Error opending flow file no-such.flo\nquillbrook-run: 1 input error"
    ABSENT results)
quillbrook_e2e(NAME evil_reach_name_stays_in_results EXIT 0 ARGS --years 2
    FIXTURE ${QUILLBROOK_EXAMPLES_DIR}/cedar-fork ${QUILLBROOK_E2E_DATA}/evil-basin
    EXISTS results/forest/______evil.tkf results/stream/______evil.out
    ABSENT ../evil.tkf ../../evil.tkf evil.tkf)
