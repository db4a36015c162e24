# The basin checker and result file names.
quillbrook_e2e(NAME check_example EXIT 0 ARGS -C ${QUILLBROOK_EXAMPLES_DIR}/cedar-fork --check
    STDOUT "Sections \\(3\\).*section 1 +downstream outlet +reaches: Main-1, Main-2, Main-3.*NF-1 +250.*NF-1\\.tkf +19 +NF-1\\.RLF +80.*Messages \\(0\\):\n  none"
    NO_STDERR)
quillbrook_e2e(NAME check_broken_basin EXIT 1 ARGS --check
    FIXTURE ${QUILLBROOK_EXAMPLES_DIR}/cedar-fork ${QUILLBROOK_E2E_DATA}/broken-basin
    STDOUT "Reaches \\(1\\).*File Error: Invalid section description reading reach 2"
    STDERR "File Error: Invalid section description reading reach 2")
quillbrook_e2e(NAME run_broken_basin_goes_on EXIT 0 ARGS --years 5
    FIXTURE ${QUILLBROOK_EXAMPLES_DIR}/cedar-fork ${QUILLBROOK_E2E_DATA}/broken-basin
    STDERR "File Error: Invalid section description reading reach 2"
    EXISTS results/stream/Good.out)
quillbrook_e2e(NAME evil_reach_name_stays_in_results EXIT 0 ARGS --years 2
    FIXTURE ${QUILLBROOK_EXAMPLES_DIR}/cedar-fork ${QUILLBROOK_E2E_DATA}/evil-basin
    EXISTS results/forest/______evil.tkf results/stream/______evil.out
    ABSENT ../evil.tkf ../../evil.tkf evil.tkf)
