# Runs PROGRAM twice with the forest model on the basin in FIXTURE, each in a
# fresh copy under WORKDIR, and fails unless both runs wrote the same files
# under results/stream/ and results/forest/ byte for byte, and some reach's
# tree kill file holds trees.

include(${CMAKE_CURRENT_LIST_DIR}/FreshCopy.cmake)
file(REMOVE_RECURSE ${WORKDIR})
foreach(run first second)
    set(dir ${WORKDIR}/${run})
    quillbrook_fresh_copy(${FIXTURE} ${dir})
    execute_process(COMMAND ${PROGRAM} --forest-model --years 60 --quiet
        WORKING_DIRECTORY ${dir} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${run} run: exit ${status}\n${out}\n${err}")
    endif()
endforeach()

file(GLOB_RECURSE written RELATIVE ${WORKDIR}/first
    ${WORKDIR}/first/results/stream/* ${WORKDIR}/first/results/forest/*)
list(LENGTH written count)
if(count EQUAL 0)
    message(FATAL_ERROR "the first run wrote no result files")
endif()
set(killed FALSE)
foreach(path ${written})
    if(NOT EXISTS ${WORKDIR}/second/${path})
        message(FATAL_ERROR "${path}: written by the first run only")
    endif()
    file(SHA256 ${WORKDIR}/first/${path} a)
    file(SHA256 ${WORKDIR}/second/${path} b)
    if(NOT a STREQUAL b)
        message(FATAL_ERROR "${path} differs between the two runs")
    endif()
    if(path MATCHES "\\.tkf$")
        file(STRINGS ${WORKDIR}/first/${path} counts REGEX "^count= [1-9]")
        if(counts)
            set(killed TRUE)
        endif()
    endif()
endforeach()
if(NOT killed)
    message(FATAL_ERROR "no tree kill file holds a tree")
endif()
message(STATUS "${count} result files identical")
