# Every target names the headers it offers: layer_headers(TARGET BASE PATH...) gives TARGET an
# include root of its own in the build tree, build/layers/TARGET, holding links to the folders or
# single headers PATH (relative to BASE) and nothing else. Includes still go by path from the tree's
# root ("ui/MessageBox.h", "conversion/ConversionRun.h"), but a header is found only by the target
# that offers it and by what links that target: a library that includes the header of a library it
# doesn't link fails to build. A library's root is PUBLIC (its users see it; PRIVATE links keep it to
# the library itself), a program's or a test's is its own. Called once for each target: the root is
# made afresh (links, not what they point to, are removed), so a path taken out is no longer seen.
function(layer_headers target base)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  file(REMOVE_RECURSE ${root})
  foreach(path IN LISTS ARGN)
    if(NOT EXISTS ${base}/${path})
      message(FATAL_ERROR "layer_headers(${target}): ${base}/${path} does not exist")
    endif()
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${base}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  # The naming rule (the .clang-tidy files of the tree and of the folders above each PATH) applies
  # to the headers also when they are reached from here.
  foreach(path IN LISTS ARGN)
    get_filename_component(folder ${path} DIRECTORY)
    while(TRUE)
      if(EXISTS ${base}/${folder}/.clang-tidy AND NOT EXISTS ${root}/${folder}/.clang-tidy)
        file(CREATE_LINK ${base}/${folder}/.clang-tidy ${root}/${folder}/.clang-tidy SYMBOLIC)
      endif()
      if(folder STREQUAL "")
        break()
      endif()
      get_filename_component(folder ${folder} DIRECTORY)
    endwhile()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  elseif(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
