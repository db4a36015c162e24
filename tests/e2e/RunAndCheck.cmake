# Runs PROGRAM with ARGS in a fresh WORKDIR and checks the exit code and
# the output against EXPECT_EXIT, EXPECT_STDOUT and EXPECT_STDERR (regexes).

include(${CMAKE_CURRENT_LIST_DIR}/FreshCopy.cmake)
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
foreach(fixture ${FIXTURES})
    quillbrook_copy_fixture(${fixture} ${WORKDIR})
endforeach()
execute_process(COMMAND ${PROGRAM} ${ARGS}
    WORKING_DIRECTORY ${WORKDIR}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)

message(STATUS "exit: ${status}\n--- stdout ---\n${out}--- stderr ---\n${err}")
if(NOT "${status}" STREQUAL "${EXPECT_EXIT}")
    message(FATAL_ERROR "exit code ${status}, expected ${EXPECT_EXIT}")
endif()
if(EXPECT_STDOUT AND NOT out MATCHES "${EXPECT_STDOUT}")
    message(FATAL_ERROR "stdout does not match: ${EXPECT_STDOUT}")
endif()
if(EXPECT_STDERR AND NOT err MATCHES "${EXPECT_STDERR}")
    message(FATAL_ERROR "stderr does not match: ${EXPECT_STDERR}")
endif()
foreach(path ${EXISTS})
    if(NOT EXISTS ${WORKDIR}/${path})
        message(FATAL_ERROR "expected ${path} to exist")
    endif()
endforeach()
foreach(path ${ABSENT})
    if(EXISTS ${WORKDIR}/${path})
        message(FATAL_ERROR "expected ${path} not to exist")
    endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/ScanFinite.cmake)
quillbrook_scan_finite(${WORKDIR})
if(NO_STDERR AND NOT err STREQUAL "")
    message(FATAL_ERROR "stderr expected empty")
endif()
