# Replays one golden demo with voidrift-replay and fails unless the replay
# ends with status 0 and prints exactly what is recorded beside it: the
# summary, <name>.summary, or with -DREPORT=cues the cue list that
# `voidrift-replay --cues` prints, <name>.cues.
# Run as: cmake -DREPLAY=<voidrift-replay> -DDEMO=<dir/name.demo> [-DREPORT=cues]
#               -P replay_golden_demo.cmake
# The replay runs in the demo's directory and is given the bare file name,
# as the summary was recorded.

get_filename_component(demo_dir "${DEMO}" DIRECTORY)
get_filename_component(demo_file "${DEMO}" NAME)
get_filename_component(demo_name "${DEMO}" NAME_WE)
set(options "")
set(recorded "${demo_name}.summary")
if(REPORT STREQUAL "cues")
  set(options "--cues")
  set(recorded "${demo_name}.cues")
endif()
if(NOT EXISTS "${demo_dir}/${recorded}")
  message(FATAL_ERROR "${demo_file} has no ${recorded} beside it")
endif()
file(READ "${demo_dir}/${recorded}" expected)

execute_process(COMMAND "${REPLAY}" ${options} "${demo_file}"
                WORKING_DIRECTORY "${demo_dir}"
                RESULT_VARIABLE status
                OUTPUT_VARIABLE printed
                ERROR_VARIABLE errors)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "voidrift-replay ${options} ${demo_file} ended with status ${status}:\n"
                      "${printed}${errors}")
endif()
if(NOT printed STREQUAL expected)
  message(FATAL_ERROR "voidrift-replay ${options} ${demo_file} printed\n${printed}"
                      "where ${recorded} holds\n${expected}")
endif()
