# Runs coil-sim on CONTENT and checks that it exits with EXPECTED and names the problem file.
execute_process(COMMAND ${SIM} --content ${CONTENT} --frames 2 RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT status EQUAL ${EXPECTED})
  message(FATAL_ERROR "coil-sim exited with ${status}, expected ${EXPECTED}:\n${err}")
endif()
if(NOT err MATCHES "Configs/GameConfig")
  message(FATAL_ERROR "the message does not name Configs/GameConfig:\n${err}")
endif()
