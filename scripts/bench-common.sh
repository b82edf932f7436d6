# What the benchmark scripts share; sourced by decoder/bench/batch-vs-mpg123.sh, large-wave.sh and
# encoder/bench/encode-vs-lame.sh after `set -euo pipefail`.

# Exits with 2 unless every tool (a command or a path) is there.
bench_require() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
  done
}

# Makes the scratch folder $work (in $1 when given, else in /tmp), removed at exit, and sends the
# programs' settings there rather than to the user's.
bench_workdir() {
  if [ -n "${1:-}" ]; then
    mkdir -p "$1"
    work=$(mktemp -d "$1/bench.XXXXXX")
  else
    work=$(mktemp -d)
  fi
  trap 'rm -rf "$work"' EXIT
  export XDG_CONFIG_HOME=$work/config HOME=$work
}

# A 16-bit wave file of pink noise and a sweeping tone: tone SECONDS RATE CHANNELS FILE.
tone() {
  sox -n -r "$2" -c "$3" -b 16 -t wavpcm "$4" synth "$1" pinknoise synth "$1" sine mix 220-880 gain -6
}

# Runs a command under /usr/bin/time and prints "seconds max-rss-kB"; it must succeed.
measure() {
  /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>"$work/stderr" || {
    echo "failed: $*" >&2; tail -5 "$work/stderr" >&2; exit 2; }
  cat "$work/time"
}

# The median of the numbers on standard input, one a line.
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# True when the peak memory of the long input ($2, kB) is that of the short one ($1) give or take
# noise: 10 % plus 2 MB.
memory_flat() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(b <= a * 1.10 + 2048) }'; }
