# Starts coil as a player would where no display can be reached (no DISPLAY, no
# WAYLAND_DISPLAY, no video driver asked for): it must stop at once with status 3 and say why,
# instead of running unseen on SDL's offscreen driver.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
          ASAN_OPTIONS=detect_leaks=0 ${COIL} --data-dir ${DATA}
  RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_QUIET TIMEOUT 20)
if(NOT status EQUAL 3)
  message(FATAL_ERROR "coil exited with \"${status}\", expected 3:\n${err}")
endif()
if(NOT err MATCHES "no display can be reached" OR NOT err MATCHES "--screenshot")
  message(FATAL_ERROR "the message does not say that no display can be reached and how to do without:\n${err}")
endif()
