#!/usr/bin/env bash
# Sorts the includes of every C and C++ file of the project within their groups (.clang-format:
# SortIncludes, IncludeBlocks Preserve) and touches nothing else: clang-format is given the lines from
# a file's first include to its last only. With --check it changes nothing and exits 1 when a file's
# includes are out of order.
#   scripts/sort-includes.sh [--check]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
format=$(command -v clang-format-14 || command -v clang-format) || { echo "missing: clang-format" >&2; exit 2; }
mode=(-i)
[ "${1:-}" = "--check" ] && mode=(--dry-run -Werror)
cd "$top"
status=0
while IFS= read -r file; do
  range=$(awk '/^[[:space:]]*#[[:space:]]*include/ { if (!first) first = NR; last = NR } END { if (first) print first ":" last }' "$file")
  [ -n "$range" ] || continue
  "$format" "${mode[@]}" --lines="$range" "$file" || status=1
done < <(git ls-files '*.c' '*.cpp' '*.h' | grep -v '^testdata/')
exit $status
