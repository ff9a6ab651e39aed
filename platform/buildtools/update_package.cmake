# Builds an update package of the suite's own format, a gzip compressed tar
# archive whose "update.ini" says what the package asks the panel to do
# (the start-up logo package of "downloadlogo" is one too): packs the files
# of the folder SOURCE, "update.ini" first, into the package OUTPUT. The
# package is replaced only by a complete one.
if(NOT SOURCE OR NOT OUTPUT)
  message(FATAL_ERROR "update_package.cmake needs SOURCE and OUTPUT")
endif()
if(NOT EXISTS ${SOURCE}/update.ini)
  message(FATAL_ERROR "${SOURCE}/update.ini is missing")
endif()
file(GLOB _files RELATIVE ${SOURCE} ${SOURCE}/*)
list(REMOVE_ITEM _files update.ini)
list(SORT _files)
get_filename_component(_dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${_dir})
set(_partial ${OUTPUT}.partial)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E tar czf ${_partial} --format=gnutar --mtime=2024-01-01 -- update.ini ${_files}
  WORKING_DIRECTORY ${SOURCE}
  RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
  file(REMOVE ${_partial})
  message(FATAL_ERROR "cannot pack ${SOURCE} into ${OUTPUT}")
endif()
file(RENAME ${_partial} ${OUTPUT})
