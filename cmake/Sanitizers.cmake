# -DSANITIZE=ON builds everything with AddressSanitizer and UndefinedBehaviorSanitizer: the programs,
# the tests and the decoding library that the programs load at run time, so its code is checked
# as well. Undefined behaviour ends the program as a memory error does. scripts/test.sh --sanitize
# builds this way in build-sanitize and runs the tests with the options of scripts/sanitizers/env.sh.
option(SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # GCC's bounds warning misfires on inlined Qt code when the sanitizers instrument it.
  add_compile_options(-Wno-array-bounds)
endif()
