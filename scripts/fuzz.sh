#!/usr/bin/env bash
# Runs one fuzz target for a while:  scripts/fuzz.sh TARGET SECONDS
# Targets: mpeg_reader (Brisko's MPEG reader and its information text), playlist (the M3U and PLS
# readers, the profile-file parser, entry paths), riff_reader (Orvello's wave input and its checks),
# layer3_decoding (our codec's Layer-3 to PCM stream).
# Builds the libFuzzer programs with clang in ./build-fuzz (set-up included), then fuzzes from the
# target's seeds in testdata/fuzz/TARGET/ and its other corpus folders. Inputs that reach new code
# are kept in build-fuzz/fuzz/TARGET-corpus/, a crash in build-fuzz/fuzz/TARGET-crashes/: copy it into
# testdata/fuzz/TARGET/crashes/ and every build replays it as a test from then on.
# Exits non-zero when the fuzzer found a crash, a leak, a timeout or undefined behaviour.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ne 2 ] || ! [[ $2 =~ ^[0-9]+$ ]]; then
  echo "usage: $0 TARGET SECONDS" >&2
  exit 2
fi
target=$1 seconds=$2
build=$top/build-fuzz

"$top/scripts/setup.sh"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DFUZZ=ON >/dev/null
args_file=$build/fuzz/$target.args
if [ ! -f "$args_file" ]; then
  echo "no fuzz target '$target'; there are: $(cd "$build/fuzz" && ls ./*.args | sed 's|^\./||; s|\.args$||' | tr '\n' ' ')" >&2
  exit 2
fi
source "$top/scripts/sanitizers/env.sh"
cmake --build "$build" --target "${target}_fuzzer"

# The first corpus folder is the one the fuzzer adds to; the seeds are only read.
corpus=$build/fuzz/$target-corpus crashes=$build/fuzz/$target-crashes
mkdir -p "$corpus" "$crashes"
mapfile -t args <"$args_file"
cd "$build/fuzz"
exec "$build/bin/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
  -artifact_prefix="$crashes/" "$corpus" "${args[@]}"
