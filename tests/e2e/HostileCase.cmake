# One case of the hostile-input table (cases/HostileInputs.cmake): copies the
# species files and the case's fixture into a fresh WORKDIR, generates the
# large files the case names (GENERATE), then runs quillbrook-run twice,
# with --check and as a short run, each within 10 s. Each must end with its
# exit code (CHECK_EXIT, RUN_EXIT), print MESSAGE (a regex) on stderr, show
# no sanitizer report, and leave no NaN or infinity under results/.
# ROUNDTRIP: the run's results/run.toml must pass --check as a scenario.

include(${CMAKE_CURRENT_LIST_DIR}/FreshCopy.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ScanFinite.cmake)

file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
foreach(name psme.ini tshe.ini thpl.ini alru.ini)
    configure_file(${EXAMPLES}/${name} ${WORKDIR}/${name} COPYONLY)
endforeach()
quillbrook_copy_fixture(${FIXTURE} ${WORKDIR})

# Files too large to keep: N sections in a chain, or N tree lines of 100000 trees each.
# Lines are gathered in chunks and appended, so that generating stays linear.
if(GENERATE MATCHES "^chain:([0-9]+)$")
    set(n ${CMAKE_MATCH_1})
    set(path ${WORKDIR}/quillbrook.bsn)
    file(WRITE ${path} "[section]\ncount=${n}\n")
    set(chunk "")
    set(down 0)
    foreach(i RANGE 1 ${n})
        string(APPEND chunk "${i}=${i},0,0,0,0,0,0,${down}\n")
        set(down ${i})
        if(i MATCHES "000$")
            file(APPEND ${path} "${chunk}")
            set(chunk "")
        endif()
    endforeach()
    file(APPEND ${path} "${chunk}[reaches]\ncount=1\n1=${n},Top,100,2,0.5,1,300,0,0,0\n")
elseif(GENERATE MATCHES "^tree-lines:([0-9]+)$")
    set(n ${CMAKE_MATCH_1})
    set(text "count=${n}\n")
    foreach(i RANGE 1 ${n})
        string(APPEND text "${i}=PSME,1,56.7,0,0,0,100000,-1,0,0\n")
    endforeach()
    file(WRITE ${WORKDIR}/a.tkf "${text}")
elseif(GENERATE STREQUAL "empty-basin")
    file(WRITE ${WORKDIR}/quillbrook.bsn "")
endif()

function(run_once label expect)
    string(TIMESTAMP start "%s")
    execute_process(COMMAND ${PROGRAM} ${ARGN}
        WORKING_DIRECTORY ${WORKDIR}
        TIMEOUT 10
        RESULT_VARIABLE status
        OUTPUT_VARIABLE out
        ERROR_VARIABLE err)
    message(STATUS "${label}: exit ${status}\n--- stdout ---\n${out}--- stderr ---\n${err}")
    if(NOT "${status}" STREQUAL "${expect}")
        message(FATAL_ERROR "${label}: exit ${status}, expected ${expect} (a timeout after 10 s shows as a message)")
    endif()
    if(err MATCHES "runtime error:|Sanitizer|AddressSanitizer|LeakSanitizer")
        message(FATAL_ERROR "${label}: sanitizer report")
    endif()
    if(MESSAGE AND NOT err MATCHES "${MESSAGE}")
        message(FATAL_ERROR "${label}: stderr does not match: ${MESSAGE}")
    endif()
    # Control characters from the files never reach the terminal raw.
    string(ASCII 27 esc)
    string(ASCII 7 bel)
    if(err MATCHES "[${esc}${bel}]" OR out MATCHES "[${esc}${bel}]")
        message(FATAL_ERROR "${label}: a control character printed raw")
    endif()
endfunction()

run_once("--check" ${CHECK_EXIT} --check ${ARGS})
if(EXISTS ${WORKDIR}/results)
    message(FATAL_ERROR "--check wrote results/")
endif()
run_once("run" ${RUN_EXIT} --years 3 --print-interval 1 --quiet ${ARGS})
quillbrook_scan_finite(${WORKDIR})
# The run record, a scenario of every setting in force, reads back.
if(ROUNDTRIP)
    run_once("run record read back" 0 --check --scenario results/run.toml)
endif()
