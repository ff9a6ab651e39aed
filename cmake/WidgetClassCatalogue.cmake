# The widget class catalogue of the installation, config/hmiwidgetclass.xml
# beside the designer: every widget class that a panel module registers,
# with the module that carries it, so that the module collector finds the
# panel module of each widget on a project's screens. It is generated at
# build time by loading this build's panel modules (every library of the
# panel/ folders placed in bin/panel) with the runtime-core stand-in;
# the panel build of each module carries the same classes under the same
# file name.
# A configuration without the panel modules (PF_PARTS) writes none.
pf_part_enabled(panel _pf_panel_part)
if(PF_RUNTIME_ONLY OR NOT TARGET widgetclasses OR NOT _pf_panel_part)
  return()
endif()

set(_pf_panel_modules)
get_property(_pf_panel_dirs DIRECTORY ${CMAKE_SOURCE_DIR}/panel PROPERTY SUBDIRECTORIES)
foreach(_dir ${_pf_panel_dirs})
  get_property(_targets DIRECTORY ${_dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_target ${_targets})
    get_target_property(_type ${_target} TYPE)
    get_target_property(_out ${_target} LIBRARY_OUTPUT_DIRECTORY)
    if((_type STREQUAL "MODULE_LIBRARY" OR _type STREQUAL "SHARED_LIBRARY") AND _out STREQUAL "${PF_BIN_DIR}/panel")
      list(APPEND _pf_panel_modules ${_target})
    endif()
  endforeach()
endforeach()
list(SORT _pf_panel_modules)

set(_pf_module_files)
foreach(_target ${_pf_panel_modules})
  list(APPEND _pf_module_files $<TARGET_FILE:${_target}>)
endforeach()
set(PF_WIDGET_CLASS_CATALOGUE ${PF_BIN_DIR}/config/hmiwidgetclass.xml)
add_custom_command(OUTPUT ${PF_WIDGET_CLASS_CATALOGUE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PF_BIN_DIR}/config
  COMMAND widgetclasses ${PF_WIDGET_CLASS_CATALOGUE} ${_pf_module_files}
  DEPENDS widgetclasses ${_pf_panel_modules}
  COMMENT "Writing the widget class catalogue config/hmiwidgetclass.xml"
  VERBATIM)
add_custom_target(widget_class_catalogue ALL DEPENDS ${PF_WIDGET_CLASS_CATALOGUE})
