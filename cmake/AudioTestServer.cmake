# A PulseAudio server with a null sink for the tests (CTest fixture "audio_server"), started before
# and stopped after the tests that need it. Its runtime directory is in the build tree.
set(AUDIO_TEST_SERVER_DIR ${CMAKE_BINARY_DIR}/audio-test-server)
set(AUDIO_TEST_SERVER_SINK test_null_sink)
set(AUDIO_TEST_SERVER_ENVIRONMENT
    "PULSE_SERVER=unix:${AUDIO_TEST_SERVER_DIR}/run/pulse/native"
    "XDG_RUNTIME_DIR=${AUDIO_TEST_SERVER_DIR}/run")

add_test(NAME audio_server_start
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/audio-test-server.sh start ${AUDIO_TEST_SERVER_DIR} ${AUDIO_TEST_SERVER_SINK})
add_test(NAME audio_server_stop
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/audio-test-server.sh stop ${AUDIO_TEST_SERVER_DIR})
set_tests_properties(audio_server_start PROPERTIES FIXTURES_SETUP audio_server)
set_tests_properties(audio_server_stop PROPERTIES FIXTURES_CLEANUP audio_server)

# Discovers the GoogleTest cases of `target` like gtest_discover_tests (extra arguments are passed
# on) and makes each require the sound server, with the environment that leads clients to it. The
# properties are set by a script of our own that CTest runs after discovery, because a list (the
# environment) can't pass through gtest_discover_tests' PROPERTIES.
function(discover_tests_with_audio_server target)
  set(tests_var ${target}_TESTS)
  gtest_discover_tests(${target} ${ARGN} TEST_LIST ${tests_var})
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_audio_server.cmake)
  file(WRITE ${script}
    "if(${tests_var})\n"
    "  set_tests_properties(\${${tests_var}} PROPERTIES FIXTURES_REQUIRED audio_server TIMEOUT 120\n"
    "    ENVIRONMENT \"${AUDIO_TEST_SERVER_ENVIRONMENT}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
