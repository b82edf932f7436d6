#!/usr/bin/env bash
# Builds Brisko and starts it; arguments are passed on to the program.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Brisko is built, but there is no display to show it on. Start it on a virtual one with:" >&2
  echo "  xvfb-run -a $0" >&2
  exit 1
fi
exec "$top/build/bin/brisko" "$@"
