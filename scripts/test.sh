#!/usr/bin/env bash
# Builds with warnings as errors and runs every test; exits non-zero on any failure.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh" -DWERROR=ON
cd "$top/build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
