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
quillbrook_e2e(NAME flow_200 EXIT 2 ARGS --flow 200 STDERR "--flow 200 is outside 0\\.1\\.\\.100")
quillbrook_e2e(NAME flow_not_a_number EXIT 2 ARGS --flow 1,5 STDERR "--flow expects a number in 0\\.1\\.\\.100")
quillbrook_e2e(NAME min_top_diameter_101 EXIT 2 ARGS --min-top-diameter 101
    STDERR "--min-top-diameter 101 is outside 0\\.\\.100")
quillbrook_e2e(NAME tgi_sd_1001 EXIT 2 ARGS --tgi-sd 1001 STDERR "--tgi-sd 1001 is outside 0\\.\\.1000")
quillbrook_e2e(NAME region_2 EXIT 2 ARGS --region 2 STDERR "--region 2 is outside 0\\.\\.1")
quillbrook_e2e(NAME flow_type_unknown EXIT 2 ARGS --flow-type monthly STDERR "--flow-type")
