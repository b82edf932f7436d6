# install_program(<target>): installs a program into APP_INSTALL_DIR, beside the decoding library
# and its data, and links it into the binary folder so that it is found on the PATH.
function(install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${APP_INSTALL_DIR})
  # Both folders are relative to the prefix, which is known only when installing.
  file(RELATIVE_PATH link_target /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${APP_INSTALL_DIR}/${target})
  install(CODE "
    set(link_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(MAKE_DIRECTORY \"\${link_dir}\")
    file(CREATE_LINK \"${link_target}\" \"\${link_dir}/${target}\" SYMBOLIC)
    message(STATUS \"Installing: \${link_dir}/${target} -> ${link_target}\")
  ")
endfunction()

# install_beside_program(<target> <file>): a data file the program finds beside itself, in the build
# (copied when it changes) as when installed.
function(install_beside_program target file)
  get_filename_component(name ${file} NAME)
  set(copy ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name})
  add_custom_command(OUTPUT ${copy} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${copy} DEPENDS ${file})
  add_custom_target(${target}_${name} DEPENDS ${copy})
  add_dependencies(${target} ${target}_${name})
  install(FILES ${file} DESTINATION ${APP_INSTALL_DIR})
endfunction()

# add_window_module(<program> <name> <source> <libraries>...): the module <name> of the program's
# windows, which the program loads from beside itself (console::RunWindowModule) when it opens one.
# The program then links only the libraries it calls itself, so that a command line loads no GUI
# library; the module binds its own copies of the static libraries to itself.
function(add_window_module program name source)
  add_library(${name} MODULE ${source})
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_link_options(${name} PRIVATE -Wl,-Bsymbolic)
  target_link_options(${program} PRIVATE -Wl,--as-needed)
  add_dependencies(${program} ${name})
  install(TARGETS ${name} LIBRARY DESTINATION ${APP_INSTALL_DIR})
endfunction()

# install_program_pages(<program> <metainfo id>): what a Debian system has for a program beside
# it, from the program's app/resources/: its manual page <program>.1 (compressed, as Debian keeps
# them), its completions for bash and fish (completions/<program>.bash, .fish) and its AppStream
# data <metainfo id>.metainfo.xml.
function(install_program_pages program id)
  set(resources ${CMAKE_CURRENT_SOURCE_DIR}/app/resources)
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${program}.1.gz)
  add_custom_command(OUTPUT ${page}
    COMMAND sh -c "gzip -9 -n -c \"$1\" > \"$2\"" sh ${resources}/${program}.1 ${page}
    DEPENDS ${resources}/${program}.1 VERBATIM)
  add_custom_target(${program}_manual_page ALL DEPENDS ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${resources}/completions/${program}.bash
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${program})
  install(FILES ${resources}/completions/${program}.fish DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
  install(FILES ${resources}/${id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endfunction()
