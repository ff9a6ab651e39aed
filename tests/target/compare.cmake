# Runs one command of the runner on this machine and on the panel (under
# emulation) and fails unless both pass and print the same bytes.
#   -DHOST=<host runner> -DTARGET=<panel runner> -DEMULATOR=<list>
#   -DHOST_ARGS=<list> -DTARGET_ARGS=<list> -DOUT=<folder>
#   -DSCREENS=ON   when the outputs differ, both run once more with a
#                  folder for their screens (OUT/host-screens,
#                  OUT/panel-screens) and the screens that differ are named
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
  set(screens "")
  if(SCREENS)
    file(REMOVE_RECURSE ${OUT}/host-screens ${OUT}/panel-screens)
    file(MAKE_DIRECTORY ${OUT}/host-screens ${OUT}/panel-screens)
    execute_process(COMMAND ${HOST} ${HOST_ARGS} ${OUT}/host-screens OUTPUT_QUIET ERROR_QUIET)
    execute_process(COMMAND ${EMULATOR} ${TARGET} ${TARGET_ARGS} ${OUT}/panel-screens OUTPUT_QUIET ERROR_QUIET)
    file(GLOB names RELATIVE ${OUT}/host-screens ${OUT}/host-screens/*.ppm)
    set(n 0)
    foreach(name ${names})
      execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/host-screens/${name}
                              ${OUT}/panel-screens/${name} RESULT_VARIABLE differs)
      if(NOT differs EQUAL 0 AND n LESS 20)
        string(APPEND screens "  ${name}\n")
        math(EXPR n "${n} + 1")
      endif()
    endforeach()
    set(screens "screens that differ (in ${OUT}/host-screens and ${OUT}/panel-screens):\n${screens}")
  endif()
  message(FATAL_ERROR "the panel's output differs from the host's:\n${d}\n${screens}")
endif()
file(SIZE ${OUT}/host.txt n)
message(STATUS "same ${n} bytes on both machines")
