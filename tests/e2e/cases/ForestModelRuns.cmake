# The same forest-model run of the example basin, started twice in fresh
# processes, writes byte-identical tree kill files and stream results.
add_test(NAME e2e.forest_model_runs_repeat
    COMMAND ${CMAKE_COMMAND}
        -DPROGRAM=$<TARGET_FILE:quillbrook-run>
        -DFIXTURE=${QUILLBROOK_EXAMPLES_DIR}/cedar-fork
        -DWORKDIR=${CMAKE_CURRENT_BINARY_DIR}/e2e/forest_model_runs_repeat
        -P ${CMAKE_CURRENT_LIST_DIR}/../CompareForestRuns.cmake)
