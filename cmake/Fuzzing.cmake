# Fuzz targets: a source that defines LLVMFuzzerTestOneInput (and, when it needs to set up once,
# LLVMFuzzerInitialize). add_fuzz_target(NAME SOURCES... LIBRARIES... [CORPUS folder...] [MAX_LEN n])
# makes, in every build:
#   NAME_replay   the target with a small driver of our own instead of libFuzzer, and the test
#                 Fuzz.NAME that replays through it every file in testdata/fuzz/NAME/ (the seeds, and
#                 the reproducers of what fuzzing ever found) and in the CORPUS folders;
# and with -DFUZZ=ON (clang only; scripts/fuzz.sh configures build-fuzz that way):
#   NAME_fuzzer   the libFuzzer program. FUZZ=ON builds everything with libFuzzer's coverage,
#                 AddressSanitizer and UndefinedBehaviorSanitizer, so the code under test is seen
#                 and checked, and writes the fuzzer's arguments for scripts/fuzz.sh (the corpus
#                 folders, the input size limit) to fuzz/NAME.args in the build.
option(FUZZ "Build the libFuzzer programs (needs clang)" OFF)
set(FUZZ_CORPUS_ROOT ${CMAKE_SOURCE_DIR}/testdata/fuzz)

if(FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "-DFUZZ=ON needs clang: -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

function(add_fuzz_target name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "MAX_LEN" "SOURCES;LIBRARIES;CORPUS")
  set(corpus ${FUZZ_CORPUS_ROOT}/${name} ${arg_CORPUS})

  add_executable(${name}_replay ${arg_SOURCES})
  target_link_libraries(${name}_replay PRIVATE ${arg_LIBRARIES} fuzz_replay_main)
  add_test(NAME Fuzz.${name} COMMAND ${name}_replay ${corpus})

  if(FUZZ)
    add_executable(${name}_fuzzer ${arg_SOURCES})
    target_link_libraries(${name}_fuzzer PRIVATE ${arg_LIBRARIES} fuzz_support)
    target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
    set(args ${corpus})
    if(arg_MAX_LEN)
      list(APPEND args -max_len=${arg_MAX_LEN})
    endif()
    list(JOIN args "\n" args)
    file(WRITE ${CMAKE_BINARY_DIR}/fuzz/${name}.args "${args}\n")
  endif()
endfunction()
