# Runs of the example basin in a scratch copy.
quillbrook_e2e(NAME example_single_run EXIT 0 ARGS --years 30 --quiet
    FIXTURE ${QUILLBROOK_EXAMPLES_DIR}/cedar-fork
    STDOUT "Elapsed Time for single iteration: .*Wood in the channel per 100 m:.*Main-3 .*Stream results: .*Forest results: .*Run report: .*Run record: "
    EXISTS results/stream/NF-1.out results/stream/Main-3.out results/forest/Main-3.tkf)
quillbrook_e2e(NAME example_monte_carlo_switches EXIT 0
    ARGS --years 20 --iterations 3 --print-interval 5 --no-breakage --no-movement-summary --flow-type auto
         --flow-file generated.flo --min-log-length 1.5 --tgi-mean 1400
    FIXTURE ${QUILLBROOK_EXAMPLES_DIR}/cedar-fork
    STDOUT "for 3 iterations, 20 years per iteration\\..*mean of 3 iterations.*Stream results: [^ ]*/results/stream.Run report: [^ ]*/results/report\\.html.Run record: [^ ]*/results/run\\.toml"
    EXISTS generated.flo results/stream/SF-1.out)
quillbrook_e2e(NAME example_one_iteration EXIT 0 ARGS --years 10 --iterations 1 --quiet
    FIXTURE ${QUILLBROOK_EXAMPLES_DIR}/cedar-fork
    STDOUT "Wood in the channel per 100 m, mean of 1 iteration:"
    EXISTS results/report.html)
quillbrook_e2e(NAME example_zero_iterations EXIT 0 ARGS --years 20 --iterations 0
    FIXTURE ${QUILLBROOK_EXAMPLES_DIR}/cedar-fork
    STDOUT "no iterations were run"
    ABSENT results/stream/NF-1.out)
