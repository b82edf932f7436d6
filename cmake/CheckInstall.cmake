# Installs the build into a scratch root and checks that a desktop finds what it needs there.
# and that the installed programs run from there with their manual pages, completions and AppStream data.
# Usage: cmake -DBUILD_DIR=<build> -DROOT=<scratch folder> -DSOURCE_DIR=<checkout> -P CheckInstall.cmake
file(REMOVE_RECURSE ${ROOT})
set(ENV{DESTDIR} ${ROOT})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(prefix ${ROOT}/usr)
foreach(path
    bin/brisko
    libexec/brisko-orvello/brisko
    bin/orvello
    libexec/brisko-orvello/orvello
    libexec/brisko-orvello/orvello.html
    libexec/brisko-orvello/liborvello-window.so
    share/man/man1/orvello.1.gz
    share/bash-completion/completions/orvello
    share/fish/vendor_completions.d/orvello.fish
    share/metainfo/example.quenby.Orvello.metainfo.xml
    share/applications/orvello.desktop
    share/icons/hicolor/scalable/apps/orvello.svg
    libexec/brisko-orvello/brisko.html
    libexec/brisko-orvello/libbrisko-window.so
    libexec/brisko-orvello/libxaudio.so
    libexec/brisko-orvello/libxaudio-soundcard.so
    libexec/brisko-orvello/done.wav
    share/man/man1/brisko.1.gz
    share/bash-completion/completions/brisko
    share/fish/vendor_completions.d/brisko.fish
    share/metainfo/example.tarvane.Brisko.metainfo.xml
    share/applications/brisko.desktop
    share/mime/packages/brisko.xml
    share/icons/hicolor/scalable/apps/brisko.svg)
  if(NOT EXISTS ${prefix}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
file(GLOB licence ${prefix}/share/doc/*/LICENSE)
if(NOT licence)
  message(FATAL_ERROR "not installed: the licence")
endif()

# The program on the PATH is the one beside its help file and decoding library.
file(REAL_PATH ${prefix}/bin/brisko resolved)
file(REAL_PATH ${prefix}/libexec/brisko-orvello/brisko expected)
if(NOT resolved STREQUAL expected)
  message(FATAL_ERROR "bin/brisko leads to ${resolved}, not ${expected}")
endif()

find_program(VALIDATE desktop-file-validate REQUIRED)
foreach(entry brisko orvello)
  execute_process(COMMAND ${VALIDATE} ${prefix}/share/applications/${entry}.desktop RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${entry}.desktop is not a valid desktop entry")
  endif()
endforeach()

# "Open with" offers Brisko for MPEG audio files and playlists, and hands it the files.
file(READ ${prefix}/share/applications/brisko.desktop entry)
string(REGEX MATCH "\nMimeType=[^\n]*" mime "${entry}")
foreach(type audio/mpeg audio/mp2 audio/x-mp1 audio/x-mpegurl audio/x-scpls)
  if(NOT entry MATCHES "\nExec=brisko %F\n" OR NOT mime MATCHES "[=;]${type};")
    message(FATAL_ERROR "brisko.desktop does not open ${type} files")
  endif()
endforeach()

# The MIME type that "Open with" offers Brisko for MP1 files is one the desktop database takes in.
find_program(UPDATE_MIME update-mime-database)
if(UPDATE_MIME)
  # It notes on stderr that the scratch root is not in the desktop's search path.
  execute_process(COMMAND ${UPDATE_MIME} ${prefix}/share/mime RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  file(STRINGS ${prefix}/share/mime/globs2 mp1 REGEX "audio/x-mp1:\\*\\.mp1")
  if(NOT result EQUAL 0 OR NOT mp1)
    message(FATAL_ERROR "brisko.xml is not a MIME package the desktop takes")
  endif()
endif()

# "Open with" offers Orvello for wave files and hands it the file.
file(READ ${prefix}/share/applications/orvello.desktop entry)
string(REGEX MATCH "\nMimeType=[^\n]*" mime "${entry}")
if(NOT entry MATCHES "\nExec=orvello %f\n" OR NOT mime MATCHES "[=;]audio/x-wav;")
  message(FATAL_ERROR "orvello.desktop does not open wave files")
endif()

# The installed programs run from the tree, with the decoding library and settings of their own.
function(run_installed result_var output_var)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${ROOT}/home XDG_CONFIG_HOME=${ROOT}/home/config ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${out}${err}" PARENT_SCOPE)
endfunction()
run_installed(result out ${prefix}/bin/brisko --version)
if(NOT result EQUAL 0 OR NOT out MATCHES "^Brisko [0-9.]+\n$")
  message(FATAL_ERROR "installed brisko --version: ${result}: ${out}")
endif()
file(COPY ${SOURCE_DIR}/testdata/mpeg-corpus/performance/MIPSTest.mp3 DESTINATION ${ROOT}/media)
run_installed(result out ${prefix}/bin/brisko --convert ${ROOT}/media/MIPSTest.mp3)
if(NOT result EQUAL 0 OR NOT EXISTS ${ROOT}/media/MIPSTest.WAV)
  message(FATAL_ERROR "installed brisko --convert: ${result}: ${out}")
endif()
run_installed(result out ${prefix}/bin/orvello --formats ${ROOT}/media/MIPSTest.WAV)
if(NOT result EQUAL 0 OR NOT out MATCHES "\\[modem\\]")
  message(FATAL_ERROR "installed orvello --formats: ${result}: ${out}")
endif()

# Each manual page formats without a warning and names every option that the program's usage names.
find_program(MAN man REQUIRED)
foreach(program brisko orvello)
  set(page ${prefix}/share/man/man1/${program}.1.gz)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 MANWIDTH=80 ${MAN} --warnings -E UTF-8 -l ${page}
    RESULT_VARIABLE result OUTPUT_VARIABLE text ERROR_VARIABLE warnings)
  if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "man ${program}: ${result}: ${warnings}")
  endif()
  set(usage "")
  foreach(form --help "--info --help" "--convert --help")
    separate_arguments(arguments UNIX_COMMAND "${form}")
    if(program STREQUAL "orvello" AND NOT form STREQUAL "--help")
      continue()
    endif()
    run_installed(result out ${prefix}/bin/${program} ${arguments})
    string(APPEND usage "${out}")
  endforeach()
  # Brackets would group a CMake list's items.
  string(REGEX REPLACE "[][]" " " usage "${usage}")
  string(REGEX MATCHALL "(^|[^a-z-])--?[a-z0-9][a-z0-9-]*" options "${usage}")
  list(TRANSFORM options REPLACE "^[^-]" "")
  list(REMOVE_DUPLICATES options)
  foreach(option ${options})
    if(NOT text MATCHES "(^|[^a-z-])${option}([^a-z0-9-]|$)")
      message(FATAL_ERROR "man ${program} does not describe ${option}")
    endif()
  endforeach()
endforeach()

# The completions are scripts their shells take, and the AppStream data is valid.
foreach(program brisko orvello)
  execute_process(COMMAND bash -n ${prefix}/share/bash-completion/completions/${program} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the bash completion of ${program} is not valid")
  endif()
  find_program(FISH fish)
  if(FISH)
    execute_process(COMMAND ${FISH} -n ${prefix}/share/fish/vendor_completions.d/${program}.fish RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "the fish completion of ${program} is not valid")
    endif()
  endif()
endforeach()
find_program(APPSTREAMCLI appstreamcli REQUIRED)
file(GLOB metainfo ${prefix}/share/metainfo/*.metainfo.xml)
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${metainfo} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "AppStream data not valid: ${out}")
endif()
