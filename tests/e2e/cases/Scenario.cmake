# Scenario files and the run record: round trip, reproduction of a run from
# its results/run.toml, and bad files (each exits 1 before results/ exists).
# The scenario files are written here, at configure time, into the build tree.

set(scenario_dir ${CMAKE_CURRENT_BINARY_DIR}/e2e-scenarios)
set(scenario_steps ${CMAKE_CURRENT_LIST_DIR}/../ScenarioSteps.cmake)

# One setting changed in every dialog: Simulation Setup, results interval,
# Basin Environment, Species Parameters, Reach Environment, Initial
# Conditions and Management Regime, with the forest model on.
file(WRITE ${scenario_dir}/every-kind.toml [=[
format = 1
[run]
years = 30
[results]
print_interval = 5
[environment]
forest_model = true
min_log_length = 1.3
tgi_mean = 1450
[species.TSHE]
age_max = 450
log_break_a = 0.35
[[reach]]
name = "NF-2"
movers_k = 0.15
[reach.left]
fall_regime = 2
fall_sd = 20.5
site_class = [2, 2, 3, 3]
initial_forest_file = ["mature-conifer.ini", "young-douglas-fir.ini", "", ""]
[reach.left.rma]
no_cut_width = 8.0
cut_interval = 20
[reach.left.rip]
cut_interval = 10
[[reach]]
name = "Main-3"
width = 8.5
mirror_forest = false
[reach.right]
initial_forest_file = ["streamside-alder.ini", "", "", ""]
]=])
add_test(NAME e2e.scenario_round_trip
    COMMAND ${CMAKE_COMMAND} -DMODE=round_trip -DPROGRAM=$<TARGET_FILE:quillbrook-run>
        -DFIXTURE=${QUILLBROOK_EXAMPLES_DIR}/cedar-fork -DSCENARIO=${scenario_dir}/every-kind.toml
        -DWORKDIR=${CMAKE_CURRENT_BINARY_DIR}/e2e/scenario_round_trip -P ${scenario_steps})

# A run reproduced from its record: a single run with the forest model and
# options of every kind, and a Monte Carlo run generating its flows. The
# single run reads input files of every kind, each listed with its digest.
add_test(NAME e2e.scenario_reproduces_a_single_run
    COMMAND ${CMAKE_COMMAND} -DMODE=reproduce -DPROGRAM=$<TARGET_FILE:quillbrook-run>
        -DFIXTURE=${QUILLBROOK_EXAMPLES_DIR}/cedar-fork
        "-DINPUTS=psme.ini;alru.ini;quillbrook.bsn;NF-1.tkf;Main-3.RLF;cedar-fork.flo;mature-conifer.ini;streamside-alder.ini"
        "-DARGS=--scenario unmanaged.toml --years 25 --print-interval 5 --no-movement --min-top-diameter 12 --tgi-sd 90 --flow-type file --flow-file cedar-fork.flo --quiet"
        -DWORKDIR=${CMAKE_CURRENT_BINARY_DIR}/e2e/scenario_reproduces_a_single_run -P ${scenario_steps})
add_test(NAME e2e.scenario_reproduces_a_monte_carlo_run
    COMMAND ${CMAKE_COMMAND} -DMODE=reproduce -DPROGRAM=$<TARGET_FILE:quillbrook-run>
        -DFIXTURE=${QUILLBROOK_EXAMPLES_DIR}/cedar-fork
        "-DARGS=--years 30 --iterations 3 --flow-type auto --flow-file results/generated.flo --region 1 --quiet"
        -DWORKDIR=${CMAKE_CURRENT_BINARY_DIR}/e2e/scenario_reproduces_a_monte_carlo_run -P ${scenario_steps})

# The example scenarios: riparian management changes the wood in the channel.
add_test(NAME e2e.scenario_examples_managed_and_unmanaged_differ
    COMMAND ${CMAKE_COMMAND} -DMODE=compare_examples -DPROGRAM=$<TARGET_FILE:quillbrook-run>
        -DFIXTURE=${QUILLBROOK_EXAMPLES_DIR}/cedar-fork
        -DWORKDIR=${CMAKE_CURRENT_BINARY_DIR}/e2e/scenario_examples_managed_and_unmanaged_differ -P ${scenario_steps})

quillbrook_e2e(NAME write_scenario_runs_nothing EXIT 0 ARGS --years 12 --iterations 4 --write-scenario out.toml
    FIXTURE ${QUILLBROOK_EXAMPLES_DIR}/cedar-fork
    NO_STDERR EXISTS out.toml ABSENT results)

# A basin holding one reach name twice.
file(WRITE ${scenario_dir}/dup-basin/quillbrook.bsn [=[
[treeFiles]
count=0
[logFile]
count=0
[section]
count=1
1=1,0,0,0,0,0,0,0
[reaches]
count=2
1=1,Twin,100,2,0,1,300,0,0,0
2=1,Twin,100,2,0,1,300,0,0,0
]=])
file(WRITE ${scenario_dir}/dup-basin/twin.toml "format = 1\n[[reach]]\nname = \"Twin\"\nlength = 50\n")
file(WRITE ${scenario_dir}/dup-basin/second-twin.toml "format = 1\n[[reach]]\nreach = 2\nlength = 50\n")
quillbrook_e2e(NAME scenario_duplicated_reach_name EXIT 1 ARGS --scenario twin.toml
    FIXTURE ${QUILLBROOK_EXAMPLES_DIR}/cedar-fork ${scenario_dir}/dup-basin
    STDERR "Scenario Error: twin\\.toml:3: reach name \"Twin\" is held by reaches 1, 2 of the basin file; name the reach by its position instead \\(reach = 1\\)"
    ABSENT results)
quillbrook_e2e(NAME scenario_reach_by_position EXIT 0 ARGS --scenario second-twin.toml --years 2 --quiet
    FIXTURE ${QUILLBROOK_EXAMPLES_DIR}/cedar-fork ${scenario_dir}/dup-basin
    EXISTS results/run.toml)

# Bad scenario files on the example basin: NAME|TEXT|STDERR (a regex, "." for
# the semicolons a message holds, which would split the entry). Each exits 1,
# says what is wrong where, and leaves no results/ folder behind.
set(bad_scenarios
    "unknown_key|format = 1\n[environment]\nbreakge = false\n|bad\\.toml:3: unknown key environment\\.breakge. did you mean breakage\\?"
    "unknown_reach|format = 1\n[[reach]]\nname = \"Main-4\"\n|bad\\.toml:3: reach \"Main-4\" is not in the basin. did you mean \"Main-1\"\\?"
    "reach_twice|format = 1\n[[reach]]\nname = \"SF-1\"\n[[reach]]\nreach = 3\n|bad\\.toml:4: reach\\[3\\] is given twice \\(also at line 2\\)"
    "text_for_number|format = 1\n[[reach]]\nname = \"SF-1\"\nlength = \"200 m\"\n|bad\\.toml:4: reach\\[SF-1\\]\\.length expects a number in 0\\.\\.10000, got the text \"200 m\""
    "real_above|format = 1\n[environment]\nmin_log_length = 100.1\n|bad\\.toml:3: environment\\.min_log_length = 100\\.1 is outside 0\\.\\.100"
    "real_below|format = 1\n[environment]\nflow = 0.0\n|bad\\.toml:3: environment\\.flow = 0 is outside 0\\.1\\.\\.100"
    "integer_above|format = 1\n[results]\nprint_interval = 1001\n|bad\\.toml:3: results\\.print_interval = 1001 is outside 1\\.\\.1000"
    "integer_below|format = 1\n[species.PSME]\nshade_tolerance_index = 0\n|bad\\.toml:3: species\\.PSME\\.shade_tolerance_index = 0 is outside 1\\.\\.5"
    "sub_zone_above|format = 1\n[[reach]]\nname = \"NF-1\"\n[reach.right]\nmax_trees = [5000, 5001, 0, 0]\n|bad\\.toml:5: reach\\[NF-1\\]\\.right\\.max_trees \\(sub-zone 2\\) = 5001 is outside 0\\.\\.5000"
    "truncated|format = 1\n[environment]\nflow_file = \"cedar-fo|bad\\.toml:3: not valid TOML"
    "no_format|[run]\nyears = 10\n|bad\\.toml:1: format is missing"
)
foreach(entry ${bad_scenarios})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 name)
    list(GET parts 1 text)
    list(GET parts 2 expected)
    string(REPLACE "\\n" "\n" text "${text}")
    file(WRITE ${scenario_dir}/bad-${name}/bad.toml "${text}")
    quillbrook_e2e(NAME scenario_bad_${name} EXIT 1 ARGS --scenario bad.toml
        FIXTURE ${QUILLBROOK_EXAMPLES_DIR}/cedar-fork ${scenario_dir}/bad-${name}
        STDERR "Scenario Error: ${expected}" ABSENT results)
endforeach()
# A binary file: a gzip archive (its header holds NUL bytes).
file(MAKE_DIRECTORY ${scenario_dir}/bad-binary)
file(ARCHIVE_CREATE OUTPUT ${scenario_dir}/bad-binary/bad.toml PATHS ${scenario_dir}/every-kind.toml
    FORMAT gnutar COMPRESSION GZip)
quillbrook_e2e(NAME scenario_bad_binary EXIT 1 ARGS --scenario bad.toml
    FIXTURE ${QUILLBROOK_EXAMPLES_DIR}/cedar-fork ${scenario_dir}/bad-binary
    STDERR "Scenario Error: bad\\.toml:1: this is not a scenario file: it holds binary data" ABSENT results)
quillbrook_e2e(NAME scenario_missing_file EXIT 1 ARGS --scenario nowhere.toml
    FIXTURE ${QUILLBROOK_EXAMPLES_DIR}/cedar-fork
    STDERR "Scenario Error: Cannot open scenario file nowhere\\.toml" ABSENT results)
quillbrook_e2e(NAME scenario_check_reports_a_bad_file EXIT 1 ARGS --check --scenario bad.toml
    FIXTURE ${QUILLBROOK_EXAMPLES_DIR}/cedar-fork ${scenario_dir}/bad-real_above
    STDOUT "Scenario Error: bad\\.toml:3: environment\\.min_log_length" ABSENT results)

# A scenario cannot make the run write its generated flows outside results/;
# the command line can.
file(WRITE ${scenario_dir}/flow-outside/flow.toml "format = 1\n[environment]\nflow_type = 0\nflow_file = \"../flows.flo\"\n")
quillbrook_e2e(NAME scenario_flow_file_outside_results EXIT 1 ARGS --scenario flow.toml --years 3
    FIXTURE ${QUILLBROOK_EXAMPLES_DIR}/cedar-fork ${scenario_dir}/flow-outside
    STDERR "flow\\.toml:3: environment\\.flow_file: generated flows are written to the flow file, and a scenario may only name one inside results/"
    ABSENT results ../flows.flo)
quillbrook_e2e(NAME scenario_flow_file_named_on_the_command_line EXIT 0
    ARGS --scenario flow.toml --flow-file mine.flo --years 3 --quiet
    FIXTURE ${QUILLBROOK_EXAMPLES_DIR}/cedar-fork ${scenario_dir}/flow-outside
    EXISTS mine.flo results/run.toml ABSENT ../flows.flo)
