# Build helpers of the symbol, meter and input widget families. Included
# (once) by every folder that builds their plug-ins or panel modules; the
# libraries they use are defined in widgets/symframe/CMakeLists.txt.
include_guard(GLOBAL)

# sym_add_plugin(<target> SOURCES <files...> [LIBS <libs...>])
# A widget plug-in library (bin/modules/<target>.so) on the widget frame,
# drawing through guibridge; its runtime sources are compiled for the
# plug-in (HMI_PANEL_BUILD undefined).
function(sym_add_plugin target)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  wp_add_plugin(${target} SOURCES ${P_SOURCES} LIBS wpsymframe guibridge ${P_LIBS})
endfunction()

# sym_add_panel_module(<target> SOURCES <files...> [LIBS <libs...>])
# A panel module (bin/panel/<target>.so): the runtime sources of a family
# compiled with HMI_PANEL_BUILD, calling the runtime core's primitives
# directly. Only what the sources mark SYM_EXPORT (drawing routines,
# registrars) and module_init/module_exit are exported.
function(sym_add_panel_module target)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} MODULE ${P_SOURCES})
  target_compile_definitions(${target} PRIVATE HMI_PANEL_BUILD)
  target_link_libraries(${target} PRIVATE wpsymruntime ${P_LIBS})
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${PF_BIN_DIR}/panel
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()
