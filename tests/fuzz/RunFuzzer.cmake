# Runs one fuzz target for a fixed number of inputs, starting from the
# example files and the kept regression inputs. Skips when the target was
# not built (./test builds it; a plain ctest run may not have).

if(NOT EXISTS ${FUZZER})
    message("SKIPPED: ${FUZZER} not built (configure and build the fuzz preset)")
    return()
endif()
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR}/corpus ${WORKDIR}/seed)
foreach(pattern ${SEEDS})
    file(GLOB files ${pattern})
    foreach(f ${files})
        get_filename_component(real ${f} REALPATH)
        get_filename_component(name ${f} NAME)
        configure_file(${real} ${WORKDIR}/seed/${name} COPYONLY)
    endforeach()
endforeach()
execute_process(COMMAND ${FUZZER} -runs=${RUNS} -max_len=4096 -rss_limit_mb=4096 -seed=1
        -artifact_prefix=${WORKDIR}/ ${WORKDIR}/corpus ${WORKDIR}/seed ${REGRESSIONS}
    WORKING_DIRECTORY ${WORKDIR}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
string(REGEX MATCH "Done [0-9]+ runs[^\n]*" done "${err}")
message("${done}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "fuzzer failed (${status}):\n${err}")
endif()
