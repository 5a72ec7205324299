# Runs coil-check on CONTENT: it must exit 0 and print nothing but the one all-clear line.
execute_process(COMMAND ${CHECK} ${CONTENT} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "coil-check exited with ${status}:\n${out}${err}")
endif()
if(NOT out MATCHES "^coil-check: all clear \\([0-9]+ files, [0-9]+ levels built\\)\n$" OR NOT err STREQUAL "")
  message(FATAL_ERROR "coil-check printed more than the all-clear line:\n${out}${err}")
endif()
