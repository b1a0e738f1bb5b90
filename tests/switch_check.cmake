# switch_check.cmake: the real program with a wrong KORVAN_COMPUTER ends with status 2 and one
# line on standard error that names the variable, before it starts anything: no start line.
string(REPLACE "|" ";" emulator "${EMULATOR}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env KORVAN_COMPUTER=${VALUE} SDL_VIDEODRIVER=dummy
          SDL_AUDIODRIVER=dummy ${emulator} ${PROGRAM}
  WORKING_DIRECTORY ${RUN_DIR}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 20)
if(NOT result EQUAL 2)
  message(FATAL_ERROR "KORVAN_COMPUTER=${VALUE}: ended with ${result}, not 2")
endif()
if(NOT output STREQUAL "")
  message(FATAL_ERROR "KORVAN_COMPUTER=${VALUE}: the log says \"${output}\"")
endif()
if(NOT errors MATCHES "^KORVAN_COMPUTER [^\n]*0[^\n]*1, 2 or 3[^\n]*\n$")
  message(FATAL_ERROR "KORVAN_COMPUTER=${VALUE}: standard error says \"${errors}\"")
endif()
