# tolva_version: the project version as TOLVA_VERSION in tolva_version.h, for
# the programs' --version.
configure_file(${CMAKE_CURRENT_LIST_DIR}/tolva_version.h.in
  ${CMAKE_BINARY_DIR}/generated/tolva_version.h @ONLY)
add_library(tolva_version INTERFACE)
target_include_directories(tolva_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
