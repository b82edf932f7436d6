#!/usr/bin/env bash
# Builds and runs every test; exits non-zero on any failure.
#   scripts/test.sh              in ./build, with warnings as errors
#   scripts/test.sh --sanitize   in ./build-sanitize, with AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=build
options=(-DWERROR=ON)
case ${1-} in
"") ;;
--sanitize)
  # Without -Werror: the sanitizers' checks make GCC warn falsely (array bounds of inlined Qt code),
  # as its manual warns; the plain build is the one that keeps the code free of warnings.
  build=build-sanitize
  options=(-DSANITIZE=ON)
  source "$top/scripts/sanitizers/env.sh"
  ;;
*)
  echo "usage: $0 [--sanitize]" >&2
  exit 2
  ;;
esac
BUILD_DIR=$top/$build "$top/scripts/build.sh" "${options[@]}"
cd "$top/$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
