# Runs one golden case in a scratch copy of the example basin and compares
# every expected file byte for byte.

include(${CMAKE_CURRENT_LIST_DIR}/../e2e/FreshCopy.cmake)
quillbrook_fresh_copy(${EXAMPLE} ${WORKDIR})
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${PROGRAM} ${args} WORKING_DIRECTORY ${WORKDIR}
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "quillbrook-run ${ARGS} exited ${status}:\n${err}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/../e2e/ScanFinite.cmake)
quillbrook_scan_finite(${WORKDIR})
file(GLOB_RECURSE expected RELATIVE ${EXPECTED} ${EXPECTED}/*)
if(NOT expected)
    message(FATAL_ERROR "no golden files in ${EXPECTED}")
endif()
set(failed "")
foreach(path ${expected})
    if(NOT EXISTS ${WORKDIR}/${path})
        list(APPEND failed "${path} (missing)")
        continue()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${EXPECTED}/${path} ${WORKDIR}/${path}
        RESULT_VARIABLE different)
    if(different)
        list(APPEND failed "${path}")
    endif()
endforeach()
# Every output file of the run is golden: a new one must be added too. The
# run record (results/run.toml) and the run log (results/run.log) hold the
# start time and the elapsed time, which differ from run to run, the lock
# file (results/.lock) the process id, and the report (results/report.html)
# is checked by tests of its own: they are not compared.
file(GLOB_RECURSE produced RELATIVE ${WORKDIR} ${WORKDIR}/results/*)
list(REMOVE_ITEM produced results/run.toml results/run.log results/report.html results/.lock)
foreach(path ${produced})
    if(NOT EXISTS ${EXPECTED}/${path})
        list(APPEND failed "${path} (not in the golden set)")
    endif()
endforeach()
if(failed)
    string(REPLACE ";" "\n  " list "${failed}")
    message(FATAL_ERROR "differs from tests/golden/${NAME}:\n  ${list}\nRun scripts/update-golden.sh if the change is intended.")
endif()
message(STATUS "${NAME}: ${expected}")
