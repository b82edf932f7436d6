# Installs the build into a scratch root and checks that a desktop finds what it needs there.
# Usage: cmake -DBUILD_DIR=<build> -DROOT=<scratch folder> -P CheckInstall.cmake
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
    share/applications/orvello.desktop
    share/icons/hicolor/scalable/apps/orvello.svg
    libexec/brisko-orvello/brisko.html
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
