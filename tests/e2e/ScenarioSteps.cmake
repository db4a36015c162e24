# Multi-step checks of scenario files with quillbrook-run, each step a fresh
# process in a scratch copy of FIXTURE under WORKDIR.
#
# MODE round_trip: SCENARIO changes settings; it is written back with
#   --write-scenario (a.toml), a.toml is read in a fresh process and written
#   again (b.toml): a.toml and b.toml must be equal, a run with SCENARIO and
#   a run with a.toml must write the same result files byte for byte, and
#   each run's results/run.toml must start with the text of a.toml.
# MODE reproduce: a run with ARGS, then, in a fresh copy holding only its
#   results/run.toml, a run with --scenario results/run.toml: every result
#   file but run.toml must come out byte for byte the same. The first run's
#   record must give its command line, a UTC start time and, for each file of
#   INPUTS, the SHA-256 of that file.
# MODE compare_examples: the example scenarios unmanaged.toml and
#   managed.toml, run as they stand (200 years): the channel wood of year 200
#   in their tidy tables must differ, and the managed run's forest report of
#   NF-1 must name its regimes and show the basal area of the whole forest
#   drop in the clear-cut years outside the RMA (50, 100, 150, 200).

include(${CMAKE_CURRENT_LIST_DIR}/FreshCopy.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/SameResults.cmake)

function(run_in dir)
    execute_process(COMMAND ${PROGRAM} ${ARGN} WORKING_DIRECTORY ${dir}
        RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "quillbrook-run ${ARGN} in ${dir} exited ${status}:\n${err}")
    endif()
endfunction()

# Fails unless results/run.toml in `dir` starts with the text of `settings`
# and goes on with its [record] table.
function(check_run_record dir settings)
    file(READ ${settings} expected)
    file(READ ${dir}/results/run.toml record)
    string(LENGTH "${expected}" length)
    string(SUBSTRING "${record}" 0 ${length} head)
    if(NOT head STREQUAL expected)
        message(FATAL_ERROR "${dir}/results/run.toml does not start with the settings of ${settings}")
    endif()
    if(NOT record MATCHES "\n\\[record\\]\nprogram = \"quillbrook-run\"\n.*\ninput_files = \\[\n    { path = \"psme.ini\", sha256 = \"[0-9a-f]+\" },")
        message(FATAL_ERROR "${dir}/results/run.toml lacks its [record] table:\n${record}")
    endif()
endfunction()

set(one ${WORKDIR}/one)
set(two ${WORKDIR}/two)
quillbrook_fresh_copy(${FIXTURE} ${one})
quillbrook_fresh_copy(${FIXTURE} ${two})

if(MODE STREQUAL "round_trip")
    configure_file(${SCENARIO} ${one}/scenario.toml COPYONLY)
    run_in(${one} --scenario scenario.toml --write-scenario a.toml)
    if(EXISTS ${one}/results)
        message(FATAL_ERROR "--write-scenario created results/")
    endif()
    configure_file(${one}/a.toml ${two}/a.toml COPYONLY)
    run_in(${two} --scenario a.toml --write-scenario b.toml)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${two}/a.toml ${two}/b.toml RESULT_VARIABLE different)
    if(different)
        message(FATAL_ERROR "the scenario written after reading a written one differs: ${two}/a.toml ${two}/b.toml")
    endif()
    run_in(${one} --scenario scenario.toml --quiet)
    run_in(${two} --scenario a.toml --quiet)
    quillbrook_same_results(${one} ${two} 1)
    check_run_record(${one} ${one}/a.toml)
    check_run_record(${two} ${one}/a.toml)
elseif(MODE STREQUAL "reproduce")
    separate_arguments(args UNIX_COMMAND "${ARGS}")
    run_in(${one} ${args})
    file(READ ${one}/results/run.toml record)
    set(command_line "command_line = [\"${PROGRAM}\"")
    foreach(arg ${args})
        string(APPEND command_line ", \"${arg}\"")
    endforeach()
    string(FIND "${record}" "\n${command_line}]\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the run record lacks the line ${command_line}]:\n${record}")
    endif()
    if(NOT record MATCHES "\nstarted = [0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-6][0-9]Z\n")
        message(FATAL_ERROR "the run record lacks its UTC start time:\n${record}")
    endif()
    foreach(input ${INPUTS})
        file(SHA256 ${one}/${input} digest)
        string(FIND "${record}" "{ path = \"${input}\", sha256 = \"${digest}\" }" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "the run record lacks the SHA-256 ${digest} of ${input}:\n${record}")
        endif()
    endforeach()
    file(MAKE_DIRECTORY ${two}/results)
    configure_file(${one}/results/run.toml ${two}/results/run.toml COPYONLY)
    run_in(${two} --scenario results/run.toml --quiet)
    quillbrook_same_results(${one} ${two} 1)
elseif(MODE STREQUAL "compare_examples")
    run_in(${one} --scenario unmanaged.toml --tidy --quiet)
    run_in(${two} --scenario managed.toml --tidy --quiet)
    foreach(dir ${one} ${two})
        file(STRINGS ${dir}/results/tidy/stream.csv rows REGEX ",200,ChanVol,")
        list(LENGTH rows count)
        if(NOT count EQUAL 7)
            message(FATAL_ERROR "${dir}: expected the channel volume of year 200 for 7 reaches, got:\n${rows}")
        endif()
        list(APPEND wood_${dir} ${rows})
    endforeach()
    message(STATUS "unmanaged: ${wood_${one}}\nmanaged: ${wood_${two}}")
    if(wood_${one} STREQUAL wood_${two})
        message(FATAL_ERROR "managed and unmanaged forests leave the same wood in the channel after 200 years")
    endif()

    set(report ${two}/results/forest/NF-1ForSumL.out)
    file(STRINGS ${report} lines)
    foreach(expected "RMA Management Regime: 0 = none, 1 = cut, 2= cut and thin: 2" " RIP Management Regime: 1"
                     "Years between clearcut: 80" "Years between clearcut: 50" "Years between thin: 40")
        list(FIND lines "${expected}" found)
        if(found EQUAL -1)
            message(FATAL_ERROR "${report} lacks the line \"${expected}\"")
        endif()
    endforeach()
    # The short summary's rows for the whole forest: year, count mean, SD, basal area mean, ...
    list(FIND lines "Subzone: Data for the entire riparian forest: RMA and RIP." first)
    if(first EQUAL -1)
        message(FATAL_ERROR "${report} has no short summary of the whole forest")
    endif()
    math(EXPR last "${first} + 21")
    foreach(row RANGE ${first} ${last})
        list(GET lines ${row} line)
        string(REPLACE "\t" ";" fields "${line}")
        list(LENGTH fields count)
        if(count GREATER 3)
            list(GET fields 0 year)
            list(GET fields 3 basal_area_${year})
        endif()
    endforeach()
    foreach(year 50 100 150 200)
        math(EXPR before "${year} - 10")
        if(NOT basal_area_${year} LESS basal_area_${before})
            message(FATAL_ERROR "${report}: basal area ${basal_area_${year}} m2/ha in the cut year ${year}, "
                                "${basal_area_${before}} the print year before")
        endif()
    endforeach()
else()
    message(FATAL_ERROR "unknown MODE ${MODE}")
endif()
