# libvterm, the terminal emulator through which the screen tests and the benchmarks read what the
# programs draw. Found by its header and library alone, so no pkg-config is needed.
find_path(Vterm_INCLUDE_DIR vterm.h)
find_library(Vterm_LIBRARY vterm)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Vterm REQUIRED_VARS Vterm_LIBRARY Vterm_INCLUDE_DIR)
if(Vterm_FOUND AND NOT TARGET Vterm::vterm)
  add_library(Vterm::vterm UNKNOWN IMPORTED)
  set_target_properties(Vterm::vterm PROPERTIES IMPORTED_LOCATION "${Vterm_LIBRARY}"
                                                INTERFACE_INCLUDE_DIRECTORIES "${Vterm_INCLUDE_DIR}")
endif()
