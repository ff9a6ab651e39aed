# Copies the panel build's modules (FROM/panel/*.so, FROM/modules/*.so and
# the system-window library) into the installation's folder TO; nothing
# when there is no panel build.
if(NOT IS_DIRECTORY ${FROM})
  return()
endif()
file(GLOB _modules ${FROM}/panel/*.so ${FROM}/modules/*.so ${FROM}/libpm_syswindows.so)
if(_modules)
  file(MAKE_DIRECTORY ${TO})
  file(COPY ${_modules} DESTINATION ${TO})
endif()
