# The GUI test programs' tests: found with gtest_discover_tests, labelled
# "gui", one at a time on the shared display, each run with its own
# environment.
#
# gtest_discover_tests hands a list-valued ENVIRONMENT property to
# set_tests_properties as separate arguments, so that only the first
# variable would reach the test. The variables are given on the command
# line of env(1) instead, through the target's CROSSCOMPILING_EMULATOR,
# which ctest puts in front of every test of the target, also of a test
# added with add_test(COMMAND target): there they override the test's own
# ENVIRONMENT. A variable given as "NAME=" is removed from the environment.
# LANG, which such a test may set otherwise, goes to the discovered tests
# as their one ENVIRONMENT variable.
#
#   tarvik_gui_tests(TARGET TIMEOUT SECONDS [LANG LOCALE]
#                    [ENVIRONMENT NAME=VALUE...])
include(GoogleTest)

function(tarvik_gui_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT;LANG" "ENVIRONMENT")
  set(unset)
  set(assign ASAN_OPTIONS=detect_leaks=0)
  foreach(variable IN LISTS arg_ENVIRONMENT)
    if(variable MATCHES "^([A-Za-z_][A-Za-z0-9_]*)=$")
      list(APPEND unset -u ${CMAKE_MATCH_1})
    else()
      list(APPEND assign ${variable})
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "env;${unset};${assign}")
  set(language)
  if(arg_LANG)
    set(language ENVIRONMENT LANG=${arg_LANG})
  endif()
  gtest_discover_tests(${target}
    PROPERTIES
      LABELS gui
      # They share the display and its keyboard focus: never two at once,
      # even under ctest -j.
      RESOURCE_LOCK display
      TIMEOUT ${arg_TIMEOUT}
      ${language})
endfunction()
