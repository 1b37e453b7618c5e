# tolva_add_qtest(<name> SOURCES <files...> LIBS <targets...> [X11])
# A QtTest program registered with CTest. It runs on the offscreen platform
# with its own empty configuration folder, so no test reads or writes the
# user's settings. With X11 it runs under xvfb-run on the xcb platform.
function(tolva_add_qtest name)
  cmake_parse_arguments(T "X11" "" "SOURCES;LIBS" ${ARGN})
  qt_add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  # The helpers that tests of several folders share (tests/common).
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
  tolva_warnings(${name})
  set(config_home ${CMAKE_BINARY_DIR}/test-home/${name})
  if(T_X11)
    add_test(NAME ${name}
             COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${name}>)
    # Two `xvfb-run -a` starting at once can pick the same display number;
    # the X server tests therefore take turns.
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK xvfb)
    set(platform xcb)
  else()
    add_test(NAME ${name} COMMAND ${name})
    set(platform offscreen)
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=${platform};XDG_CONFIG_HOME=${config_home};HOME=${config_home}")
endfunction()

# tolva_use_bash_completion(target): BASH_COMPLETION_SCRIPT, the
# bash-completion package's main script, for a test that runs a completion;
# left undefined where the package is not installed.
function(tolva_use_bash_completion target)
  find_package(bash-completion QUIET)
  if(BASH_COMPLETION_FOUND)
    target_compile_definitions(${target} PRIVATE
      BASH_COMPLETION_SCRIPT="${BASH_COMPLETION_PREFIX}/share/bash-completion/bash_completion")
  endif()
endfunction()
