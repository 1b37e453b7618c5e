# Warnings for the project's own targets: tolva_warnings(<target>).
# The presets turn TOLVA_WERROR on; a build configured by hand warns only.
option(TOLVA_WERROR "Treat compiler warnings as errors in the project's own targets" OFF)

function(tolva_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(TOLVA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
