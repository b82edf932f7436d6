# Labels for the GoogleTest cases of a test program, given after its discovery:
#   label_tests(target LABEL_NAME "regex" [LABEL_NAME "regex"]...)
# gives each case whose full name matches a regular expression that label, so that CTest can select
# them (ctest -L sound). The labels are set by a script that CTest runs after discovery, when the
# cases' names are known (as `<target>_TESTS`).
#   sound      the case listens to the test sound server in real time (one such case at a time)
#   interrupt  the case interrupts a run (abort, cancel, a stop signal, a close, a second writer)
function(label_tests target)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake)
  set(body "foreach(test IN LISTS ${target}_TESTS)\n  set(labels)\n")
  while(ARGN)
    list(POP_FRONT ARGN label pattern)
    string(APPEND body "  if(test MATCHES [=[^(${pattern})$]=])\n    list(APPEND labels ${label})\n  endif()\n")
  endwhile()
  # Cases that listen take turns: tones played at once on the one test sound server starve each other
  # of its time, and a tone cut short by that would fail a case that did nothing wrong.
  string(APPEND body "  if(labels)\n    set_tests_properties(\${test} PROPERTIES LABELS \"\${labels}\")\n  endif()\n"
         "  list(FIND labels sound listens)\n"
         "  if(NOT listens EQUAL -1)\n    set_tests_properties(\${test} PROPERTIES RESOURCE_LOCK test_sound_server)\n  endif()\n"
         "endforeach()\n")
  file(WRITE ${script} "${body}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
