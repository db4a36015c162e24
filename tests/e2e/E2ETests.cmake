# End-to-end tests: run quillbrook-run and check its exit code and output.
#
# quillbrook_e2e(NAME <name> EXIT <code> [ARGS <arg>...] [STDOUT <regex>]
#                [STDERR <regex>] [NO_STDERR] [FIXTURE <dir>...]
#                [EXISTS <path>...] [ABSENT <path>...])
# Each test runs in a scratch directory of its own under the build tree,
# into which the contents of every FIXTURE directory are copied first (the
# shipped species files come with examples/). EXISTS and ABSENT paths are
# relative to the scratch directory.

set(QUILLBROOK_E2E_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/RunAndCheck.cmake)
set(QUILLBROOK_EXAMPLES_DIR ${PROJECT_SOURCE_DIR}/examples)
set(QUILLBROOK_E2E_DATA ${CMAKE_CURRENT_LIST_DIR}/../data)

function(quillbrook_e2e)
    cmake_parse_arguments(E2E "NO_STDERR" "NAME;EXIT;STDOUT;STDERR" "ARGS;FIXTURE;EXISTS;ABSENT" ${ARGN})
    string(REPLACE ";" "\\;" args "${E2E_ARGS}")
    string(REPLACE ";" "\\;" fixtures "${E2E_FIXTURE}")
    string(REPLACE ";" "\\;" exists "${E2E_EXISTS}")
    string(REPLACE ";" "\\;" absent "${E2E_ABSENT}")
    set(workdir ${CMAKE_CURRENT_BINARY_DIR}/e2e/${E2E_NAME})
    add_test(NAME e2e.${E2E_NAME}
        COMMAND ${CMAKE_COMMAND}
            -DPROGRAM=$<TARGET_FILE:quillbrook-run>
            -DARGS=${args}
            -DWORKDIR=${workdir}
            -DEXPECT_EXIT=${E2E_EXIT}
            -DEXPECT_STDOUT=${E2E_STDOUT}
            -DEXPECT_STDERR=${E2E_STDERR}
            -DNO_STDERR=${E2E_NO_STDERR}
            -DFIXTURES=${fixtures}
            -DEXISTS=${exists}
            -DABSENT=${absent}
            -P ${QUILLBROOK_E2E_SCRIPT})
endfunction()

file(GLOB QUILLBROOK_E2E_CASES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/cases/*.cmake)
foreach(case ${QUILLBROOK_E2E_CASES})
    include(${case})
endforeach()
