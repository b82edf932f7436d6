# install_program(<target>): installs a program into APP_INSTALL_DIR, beside the decoding library
# and its data, and links it into the binary folder so that it is found on the PATH.
function(install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${APP_INSTALL_DIR})
  set(link_dir ${CMAKE_INSTALL_FULL_BINDIR})
  file(RELATIVE_PATH link_target ${link_dir} ${CMAKE_INSTALL_PREFIX}/${APP_INSTALL_DIR}/${target})
  install(CODE "
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}${link_dir}\")
    file(CREATE_LINK \"${link_target}\" \"\$ENV{DESTDIR}${link_dir}/${target}\" SYMBOLIC)
    message(STATUS \"Installing: \$ENV{DESTDIR}${link_dir}/${target} -> ${link_target}\")
  ")
endfunction()
