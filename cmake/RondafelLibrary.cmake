# The whole system is one shared library, librondafel, built from every source under src/
# except main.cpp. One library keeps the component registrations (static registrars in each
# component's translation unit) alive in every executable that links it, and keeps the
# subsystems free to call each other the way the design has them do.
function(rondafel_sources out)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp)
  list(REMOVE_ITEM srcs ${PROJECT_SOURCE_DIR}/src/main.cpp)
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()
