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
