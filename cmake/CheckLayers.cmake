# Checks that a layer can't reach the headers it mustn't use: for each case, a probe that includes
# one header is compiled (syntax only) with the flags the build gives a source of that layer, taken
# from compile_commands.json. "refused" headers must not be found; "seen" ones must compile, so that
# a probe failing for another reason is told apart.
# Usage: cmake -DBUILD_DIR=<build> -DSOURCE_DIR=<top> -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)
file(READ ${BUILD_DIR}/compile_commands.json commands)

# The compile commands of the sources the cases name, read once: COMMAND_<source> for each.
function(read_commands sources)
  string(JSON count LENGTH "${commands}")
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON file GET "${commands}" ${i} file)
    string(REPLACE "${SOURCE_DIR}/" "" file "${file}")
    if(file IN_LIST sources)
      string(JSON command GET "${commands}" ${i} command)
      set(COMMAND_${file} "${command}" PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

# The compile command of `source` (relative to the top), as a list of arguments without its input,
# output and dependency file.
function(flags_of source out)
  if(NOT DEFINED COMMAND_${source})
    message(FATAL_ERROR "no compile command for ${source}")
  endif()
  separate_arguments(arguments UNIX_COMMAND "${COMMAND_${source}}")
  set(kept)
  set(skip FALSE)
  foreach(argument IN LISTS arguments)
    if(skip)
      set(skip FALSE)
    elseif(argument MATCHES "^-(o|c|MT|MF)$")
      set(skip TRUE)
    elseif(NOT argument STREQUAL "-MD")
      list(APPEND kept "${argument}")
    endif()
  endforeach()
  set(${out} "${kept}" PARENT_SCOPE)
endfunction()

set(failures 0)
set(probe ${BUILD_DIR}/layer-probe.cpp)
# layer source | refused or seen | header
set(cases
  "decoder/conversion/ConversionRun.cpp|refused|<QWidget>"
  "decoder/conversion/ConversionRun.cpp|refused|\"ui/MessageBox.h\""
  "decoder/conversion/ConversionRun.cpp|refused|\"forms/briskomain.h\""
  "decoder/conversion/ConversionRun.cpp|seen|\"filelist/FileParam.h\""
  "decoder/settings/BriskoComm.cpp|refused|\"reader/Kelpie.h\""
  "decoder/tests/conversion/ConversionRun_test.cpp|refused|<QWidget>"
  "decoder/tests/conversion/ConversionRun_test.cpp|refused|\"desktop/Forms.h\""
  "decoder/tests/conversion/ConversionRun_test.cpp|seen|\"conversion/ConversionRun.h\""
  "decoder/cli/InfoCommand.cpp|refused|\"forms/briskomain.h\""
  "decoder/cli/InfoCommand.cpp|refused|\"desktop/CommandRunner.h\""
  "decoder/cli/InfoCommand.cpp|seen|\"loops/EventWait.h\""
  "decoder/desktop/Forms.cpp|refused|\"forms/briskomain.h\""
  "decoder/forms/About.cpp|refused|\"app/Startup.h\""
  "decoder/forms/About.cpp|seen|\"desktop/BriskoIcons.h\""
  "encoder/engine/Layer3Encoder.cpp|refused|<QWidget>"
  "encoder/engine/Layer3Encoder.cpp|refused|\"ui/MessageBox.h\""
  "encoder/engine/Layer3Encoder.cpp|refused|\"dialogs/ResourceIds.h\""
  "encoder/engine/Layer3Encoder.cpp|seen|\"acm/Acm.h\""
  "encoder/cli/CommandLine.cpp|refused|\"dialogs/EncoderDlg.h\""
  "encoder/cli/CommandLine.cpp|seen|\"settings/OutputNaming.h\""
  "platform/acm/LameCodecDriver.cpp|refused|<QWidget>"
  "platform/acm/LameCodecDriver.cpp|refused|\"ui/MessageBox.h\""
  "platform/acm/LameCodecDriver.cpp|seen|\"settings/RegistryAccess.h\"")
set(sources)
foreach(case IN LISTS cases)
  string(REGEX REPLACE "\\|.*" "" source "${case}")
  list(APPEND sources ${source})
endforeach()
read_commands("${sources}")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 source)
  list(GET parts 1 expected)
  list(GET parts 2 header)
  flags_of(${source} flags)
  file(WRITE ${probe} "#include ${header}\n")
  execute_process(COMMAND ${flags} -fsyntax-only ${probe} RESULT_VARIABLE result ERROR_VARIABLE errors
                  OUTPUT_QUIET)
  if(expected STREQUAL "seen" AND NOT result EQUAL 0)
    message(SEND_ERROR "${source} should see ${header}:\n${errors}")
    math(EXPR failures "${failures} + 1")
  elseif(expected STREQUAL "refused" AND (result EQUAL 0 OR NOT errors MATCHES "No such file or directory"))
    message(SEND_ERROR "${source} reaches ${header}, which its layer mustn't use")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
file(REMOVE ${probe})
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} of the layer checks failed")
endif()
