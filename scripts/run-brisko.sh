#!/usr/bin/env bash
# Builds Brisko and starts it; arguments are passed on (files, playlists, --info, --convert ...).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh"
exec "$top/build/bin/brisko" "$@"
