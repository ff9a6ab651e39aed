# Runs one command of the runner on this machine and on the panel (under
# emulation) and fails unless both pass and print the same bytes.
#   -DHOST=<host runner> -DTARGET=<panel runner> -DEMULATOR=<list>
#   -DHOST_ARGS=<list> -DTARGET_ARGS=<list> -DOUT=<folder>
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${HOST} ${HOST_ARGS} OUTPUT_FILE ${OUT}/host.txt RESULT_VARIABLE host_rc)
execute_process(COMMAND ${EMULATOR} ${TARGET} ${TARGET_ARGS} OUTPUT_FILE ${OUT}/target.txt RESULT_VARIABLE target_rc)
if(NOT host_rc EQUAL 0)
  message(FATAL_ERROR "the host runner failed (${host_rc})")
endif()
if(NOT target_rc EQUAL 0)
  message(FATAL_ERROR "the panel runner failed (${target_rc})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/host.txt ${OUT}/target.txt RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  execute_process(COMMAND diff -u ${OUT}/host.txt ${OUT}/target.txt OUTPUT_VARIABLE d)
  string(SUBSTRING "${d}" 0 6000 d)
  message(FATAL_ERROR "the panel's output differs from the host's:\n${d}")
endif()
file(SIZE ${OUT}/host.txt n)
message(STATUS "same ${n} bytes on both machines")
