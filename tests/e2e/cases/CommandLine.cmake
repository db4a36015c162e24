# The command line: help, range checks, a missing basin.
quillbrook_e2e(NAME help EXIT 0 ARGS --help
    STDOUT "--years.*--iterations.*--print-interval")
quillbrook_e2e(NAME unknown_option EXIT 2 ARGS --no-such-option
    STDERR "--no-such-option")
quillbrook_e2e(NAME print_interval_zero EXIT 2 ARGS --print-interval 0
    STDERR "--print-interval 0 is outside 1\\.\\.1000")
quillbrook_e2e(NAME print_interval_1001 EXIT 2 ARGS --print-interval 1001
    STDERR "--print-interval 1001 is outside 1\\.\\.1000")
quillbrook_e2e(NAME years_10001 EXIT 2 ARGS --years 10001
    STDERR "--years 10001 is outside 0\\.\\.10000")
quillbrook_e2e(NAME iterations_1001 EXIT 2 ARGS --iterations 1001
    STDERR "--iterations 1001 is outside 0\\.\\.1000")
quillbrook_e2e(NAME years_not_a_number EXIT 2 ARGS --years ten
    STDERR "--years expects a whole number in 0\\.\\.10000")
quillbrook_e2e(NAME missing_basin EXIT 1 ARGS nowhere.bsn
    STDERR "File Error: Error opening file: nowhere\\.bsn")
quillbrook_e2e(NAME missing_default_basin EXIT 1
    STDERR "File Error: Error opening file: quillbrook\\.bsn")
quillbrook_e2e(NAME missing_directory EXIT 2 ARGS -C does/not/exist
    STDERR "cannot change to directory does/not/exist")
