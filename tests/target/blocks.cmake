# The runtime blocks of the widget plug-ins that no panel module carries
# (arrow line, panel, bar graph, table, XY curve), built as the panel builds
# them (HMI_PANEL_BUILD, the drawing library over the runtime core's
# primitives) into one module for this machine: the drawing tests load it
# beside the panel modules, and so does the fuzzing set.
include_guard(GLOBAL)

set(PF_BLOCKS_ENTRY ${CMAKE_CURRENT_LIST_DIR}/tgt_blocks.c)

# pf_add_runtime_blocks(<target> <output folder>)
function(pf_add_runtime_blocks target folder)
  set(_w ${CMAKE_SOURCE_DIR}/widgets)
  set(_bridge ${CMAKE_SOURCE_DIR}/runtime-support/guibridge)
  add_library(${target} MODULE ${PF_BLOCKS_ENTRY}
    ${_w}/basic/arrowline/arrowline_runtime.c ${_w}/basic/panel/panel_runtime.c
    ${_w}/meters/bargraph/bargraph_runtime.c ${_w}/trends/table/table_runtime.c ${_w}/trends/xycurve/curve.c
    ${_bridge}/guibridge_panel.c ${_bridge}/guibridge_records.c)
  target_include_directories(${target} PRIVATE ${_w}/common ${_w}/basic/arrowline ${_w}/basic/panel
    ${_w}/meters/bargraph ${_w}/trends/table ${_w}/trends/xycurve ${_bridge})
  target_compile_definitions(${target} PRIVATE HMI_PANEL_BUILD)
  target_link_libraries(${target} PRIVATE ZqRun wpmeters m)
  set_target_properties(${target} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${folder}
    C_VISIBILITY_PRESET hidden AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()
