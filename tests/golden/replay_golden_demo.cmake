# Replays one golden demo with voidrift-replay and fails unless the replay
# ends with status 0 and prints exactly the summary recorded beside it.
# Run as: cmake -DREPLAY=<voidrift-replay> -DDEMO=<dir/name.demo> -P replay_golden_demo.cmake
# The replay runs in the demo's directory and is given the bare file name,
# as the summary was recorded.

get_filename_component(demo_dir "${DEMO}" DIRECTORY)
get_filename_component(demo_file "${DEMO}" NAME)
get_filename_component(demo_name "${DEMO}" NAME_WE)
set(summary_path "${demo_dir}/${demo_name}.summary")
if(NOT EXISTS "${summary_path}")
  message(FATAL_ERROR "${demo_file} has no ${demo_name}.summary beside it")
endif()
file(READ "${summary_path}" expected)

execute_process(COMMAND "${REPLAY}" "${demo_file}"
                WORKING_DIRECTORY "${demo_dir}"
                RESULT_VARIABLE status
                OUTPUT_VARIABLE printed
                ERROR_VARIABLE errors)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "voidrift-replay ${demo_file} ended with status ${status}:\n"
                      "${printed}${errors}")
endif()
if(NOT printed STREQUAL expected)
  message(FATAL_ERROR "voidrift-replay ${demo_file} printed\n${printed}"
                      "where ${demo_name}.summary holds\n${expected}")
endif()
