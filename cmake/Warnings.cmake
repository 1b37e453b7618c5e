# Warnings for the project's own targets: tolva_warnings(<target>).
function(tolva_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(TOLVA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
