# Build conventions shared by every folder of the suite.

set(PF_BIN_DIR ${CMAKE_BINARY_DIR}/bin)
set(PF_MODULES_DIR ${PF_BIN_DIR}/modules)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PF_BIN_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PF_BIN_DIR})
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
# Programs and libraries find their neighbours beside themselves, plug-ins
# in "modules" find the libraries one folder up.
set(CMAKE_BUILD_RPATH "$ORIGIN;$ORIGIN/..")
set(CMAKE_INSTALL_RPATH "$ORIGIN;$ORIGIN/..")
if(NOT PF_RUNTIME_ONLY)
  set(CMAKE_AUTOMOC ON)
  set(CMAKE_AUTOUIC ON)
  set(CMAKE_AUTORCC ON)
endif()

# On a 32-bit target (the panel) file sizes, offsets, inode numbers and
# times are 64-bit as on this machine: a history record's unsigned 32-bit
# time goes past 2038, and directory listings carry inode numbers beyond
# 32 bits.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  add_compile_definitions(_FILE_OFFSET_BITS=64 _TIME_BITS=64)
endif()

add_compile_options(-Wall -Wextra)
if(PF_WERROR)
  add_compile_options(-Werror)
endif()
if(PF_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
add_compile_definitions(QT_DISABLE_DEPRECATED_UP_TO=0x050F00)

# True when the top-level folder PART takes part in this configuration.
function(pf_part_enabled part out)
  if(PF_PARTS STREQUAL "" OR part IN_LIST PF_PARTS)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

macro(pf_add_part part)
  pf_part_enabled(${part} _pf_on)
  if(_pf_on AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${part}/CMakeLists.txt)
    add_subdirectory(${part})
  endif()
endmacro()

# Adds every immediate sub-folder of the current folder that has a CMakeLists.txt.
# Under tests/ and bench/ the first level is filtered by PF_PARTS.
function(pf_add_subdirs)
  file(GLOB _children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _children)
  foreach(child ${_children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      set(_use TRUE)
      if(CMAKE_CURRENT_SOURCE_DIR STREQUAL "${CMAKE_SOURCE_DIR}/tests" OR CMAKE_CURRENT_SOURCE_DIR STREQUAL "${CMAKE_SOURCE_DIR}/bench")
        pf_part_enabled(${child} _use)
      endif()
      if(_use)
        add_subdirectory(${child})
      endif()
    endif()
  endforeach()
endfunction()

# pf_add_test(NAME <name> SOURCES <files...> [LIBS <libs...>] [ENV <VAR=value...>] [LABELS <labels...>])
# Builds a test program and registers it with CTest. Every test runs under the
# offscreen platform with a private home and configuration folder, so that
# settings written by one test never reach another running in parallel.
# Each test program also waits at exit for the toolkit's threads that are
# still ending (pf_endingthreads, made in tests/, says why).
function(pf_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;ENV;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE pf_endingthreads ${T_LIBS})
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
  _pf_register_test(${T_NAME} ${T_NAME} "" "${T_TIMEOUT}" "${T_LABELS}" "${T_ENV}")
endfunction()

# pf_add_test_run(NAME <name> PROGRAM <test program> [ARGS <args...>] [ENV <VAR=value...>])
# Registers one more run of a test program made by pf_add_test, as the test
# <name> with a private home of its own; the environment given comes after
# the usual one and takes its place where both set a variable.
function(pf_add_test_run)
  cmake_parse_arguments(T "" "NAME;PROGRAM;TIMEOUT" "ARGS;ENV;LABELS" ${ARGN})
  _pf_register_test(${T_NAME} ${T_PROGRAM} "${T_ARGS}" "${T_TIMEOUT}" "${T_LABELS}" "${T_ENV}")
endfunction()

# The environment of a screen of 1600 by 1000 pixels: the offscreen
# platform with that one screen.
set(PF_SCREEN_1600_ENV
  "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_SOURCE_DIR}/tests/support/screen-1600x1000.json")
# The same screen shown at 200 %: everything drawn twice as large.
set(PF_SCREEN_200_ENV ${PF_SCREEN_1600_ENV} "QT_SCALE_FACTOR=2")

function(_pf_register_test name program args timeout labels env)
  set(_home ${CMAKE_BINARY_DIR}/test-home/${name})
  add_test(NAME ${name} COMMAND ${program} ${args})
  if(NOT timeout)
    set(timeout 300)
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${timeout}
    LABELS "${labels}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${_home};XDG_CONFIG_HOME=${_home}/.config;XDG_DATA_HOME=${_home}/.local/share;XDG_RUNTIME_DIR=${_home}/run;PF_SOURCE_DIR=${CMAKE_SOURCE_DIR};PF_BIN_DIR=${PF_BIN_DIR};${env}")
  file(MAKE_DIRECTORY ${_home}/run)
  file(CHMOD ${_home}/run DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()

# pf_add_qt_test: pf_add_test with Qt Test and the toolkit's modules linked.
function(pf_add_qt_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;ENV;LABELS" ${ARGN})
  set(_extra)
  if(T_TIMEOUT)
    set(_extra TIMEOUT ${T_TIMEOUT})
  endif()
  pf_add_test(NAME ${T_NAME} SOURCES ${T_SOURCES} ${_extra}
    LIBS Qt6::Test Qt6::Widgets Qt6::Gui Qt6::Core ${T_LIBS}
    ENV ${T_ENV} LABELS ${T_LABELS})
endfunction()

# pf_add_module(<target> <sources...>): a loadable library placed in the
# "modules" folder beside the designer (widget plug-ins and drivers).
function(pf_add_module target)
  add_library(${target} MODULE ${ARGN})
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${PF_MODULES_DIR})
endfunction()

# pf_module_targets(<dir> <out> [<output folder>...]): the loadable libraries
# (MODULE_LIBRARY targets) defined in <dir> and every folder below it; with
# output folders given, only those built into one of them.
function(pf_module_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  set(found)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(where ${target} LIBRARY_OUTPUT_DIRECTORY)
    if(type STREQUAL "MODULE_LIBRARY" AND (NOT ARGN OR where IN_LIST ARGN))
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child ${children})
    pf_module_targets(${child} below ${ARGN})
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# pf_install_beside_designer(<target> <library> <source> <path>): copies a
# file of the sources to <path> of the installation beside the designer
# (e.g. "config/hmidevice.xml"), as the target <target> of every build, which
# <library>, the code that reads the file, waits for.
function(pf_install_beside_designer target library source path)
  get_filename_component(_folder ${PF_BIN_DIR}/${path} DIRECTORY)
  add_custom_command(OUTPUT ${PF_BIN_DIR}/${path}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_folder}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${PF_BIN_DIR}/${path}
    DEPENDS ${source}
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${PF_BIN_DIR}/${path})
  add_dependencies(${library} ${target})
endfunction()

# pf_add_folder_library(<target> <SHARED|STATIC> <define>): a library made of
# every source below the current folder. The folder and each of its immediate
# sub-folders are public include directories, so that headers are included by
# their plain names.
function(pf_add_folder_library target kind define)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/*.c
    ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.ui
    ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(${target} ${kind} ${_sources})
  target_compile_definitions(${target} PRIVATE ${define})
  file(GLOB _children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  set(_dirs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(child ${_children})
    if(IS_DIRECTORY ${child})
      list(APPEND _dirs ${child})
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC ${_dirs})
  set_target_properties(${target} PROPERTIES AUTOUIC_SEARCH_PATHS "${_dirs}")
endfunction()

# pf_export_disk_seam(<target>): the test program's own file-writing calls
# (tests/libs/filesave/diskfull.cpp) are exported, so that the toolkit's and
# every shared library's writes reach them before the C library's.
function(pf_export_disk_seam target)
  target_link_options(${target} PRIVATE
    "LINKER:--export-dynamic-symbol=write,--export-dynamic-symbol=writev"
    "LINKER:--export-dynamic-symbol=pwrite,--export-dynamic-symbol=pwrite64"
    "LINKER:--export-dynamic-symbol=fsync,--export-dynamic-symbol=fdatasync"
    "LINKER:--export-dynamic-symbol=rename,--export-dynamic-symbol=renameat"
    "LINKER:--export-dynamic-symbol=link,--export-dynamic-symbol=linkat"
    "LINKER:--export-dynamic-symbol=unlink,--export-dynamic-symbol=unlinkat"
    "LINKER:--export-dynamic-symbol=mkdir,--export-dynamic-symbol=mkdirat"
    "LINKER:--export-dynamic-symbol=open,--export-dynamic-symbol=open64"
    "LINKER:--export-dynamic-symbol=openat,--export-dynamic-symbol=openat64")
endfunction()
