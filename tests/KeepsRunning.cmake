# Starts PROGRAM under EMULATOR on the offscreen platform and passes if it is still running after
# 10 s: a start-up that fails or crashes ends the process sooner.
separate_arguments(emulator UNIX_COMMAND "${EMULATOR}")
execute_process(COMMAND ${emulator} ${PROGRAM} -platform offscreen
                TIMEOUT 10 RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result MATCHES "timeout")
  message(FATAL_ERROR "${PROGRAM} ended at start-up (${result}): ${errors}")
endif()
