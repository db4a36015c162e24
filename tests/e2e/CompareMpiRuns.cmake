# Runs PROGRAM with ARGS on the basin in FIXTURE with --threads 4, then under
# MPIEXEC on 2 and on 3 processes (2 and 1 threads each), each in a fresh
# copy under WORKDIR, and fails unless all wrote the same result files byte
# for byte (but the run record, the run log, the report and the results lock) and the
# record names the processes.
# LeakSanitizer leaves out Open MPI's own allocations (SUPPRESSIONS).

include(${CMAKE_CURRENT_LIST_DIR}/FreshCopy.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/SameResults.cmake)
file(REMOVE_RECURSE ${WORKDIR})
set(ENV{ASAN_OPTIONS} "detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0")
set(ENV{LSAN_OPTIONS} "suppressions=${SUPPRESSIONS}:print_suppressions=0")

function(run_in dir)
    execute_process(COMMAND ${ARGN}
        WORKING_DIRECTORY ${dir} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${dir}: exit ${status}\n${out}\n${err}")
    endif()
endfunction()

set(reference ${WORKDIR}/threads-4)
quillbrook_fresh_copy(${FIXTURE} ${reference})
run_in(${reference} ${PROGRAM} ${ARGS} --threads 4 --quiet)

foreach(ranks 2 3)
    math(EXPR threads "4 / ${ranks}")
    set(dir ${WORKDIR}/ranks-${ranks})
    quillbrook_fresh_copy(${FIXTURE} ${dir})
    run_in(${dir} ${MPIEXEC} --allow-run-as-root --oversubscribe -n ${ranks} ${PROGRAM} ${ARGS} --threads ${threads} --quiet)
    quillbrook_same_results(${reference} ${dir} 1)
    file(STRINGS ${dir}/results/run.toml record REGEX "^ranks = ${ranks}$")
    if(NOT record)
        message(FATAL_ERROR "the run record of ${ranks} processes does not say ranks = ${ranks}")
    endif()
endforeach()
