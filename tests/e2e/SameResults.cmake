# quillbrook_same_results(REFERENCE DIR LEAST): fails unless DIR holds the
# same files under results/ as REFERENCE, byte for byte, and REFERENCE holds
# at least LEAST of them. The run record, the run log, the run report and
# the results lock are left out: they hold times, the program and the
# process.
function(quillbrook_same_results reference dir least)
    file(GLOB_RECURSE expected RELATIVE ${reference} ${reference}/results/*)
    file(GLOB_RECURSE written RELATIVE ${dir} ${dir}/results/*)
    foreach(aside results/run.toml results/run.log results/report.html results/.lock)
        list(REMOVE_ITEM expected ${aside})
        list(REMOVE_ITEM written ${aside})
    endforeach()
    list(LENGTH expected count)
    if(count LESS least)
        message(FATAL_ERROR "${reference} wrote only ${count} result files")
    endif()
    if(NOT expected STREQUAL written)
        message(FATAL_ERROR "${dir} wrote other files than ${reference}:\n${written}\n${expected}")
    endif()
    foreach(path ${expected})
        execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${reference}/${path} ${dir}/${path}
            RESULT_VARIABLE different)
        if(different)
            message(FATAL_ERROR "${path} differs between ${reference} and ${dir}")
        endif()
    endforeach()
    message(STATUS "${dir}: ${count} result files as ${reference}")
endfunction()
