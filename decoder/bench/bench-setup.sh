# Sourced by the benchmark scripts here: the tools they need, and the folder they work in (a new one
# in WORK when it is set, else in /tmp), removed at the end, with the programs' settings inside it.

need_tools() { # tool...
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
  done
}

make_work_folder() { # name: sets work
  if [ -n "${WORK:-}" ]; then
    mkdir -p "$WORK"
    work=$(mktemp -d "$WORK/$1.XXXXXX")
  else
    work=$(mktemp -d)
  fi
  trap 'rm -rf "$work"' EXIT
  export XDG_CONFIG_HOME=$work/config HOME=$work
}
