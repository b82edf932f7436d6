#!/usr/bin/env bash
# Benchmark: `brisko --convert --jobs CORES` of a folder of 100 MPEG audio files of 2 to 4 minutes
# (CBR, VBR, mono, MPEG 2, Layer II, Layer I) against `mpg123 -w` run on them one after the other and
# against `xargs -P CORES mpg123 -w` (what a user would pick), by turns in one go. Prints the median
# times and the ratios (targets: brisko at least 0.7 x CORES faster than one after the other, and no
# slower than xargs), and brisko's peak memory with one job for a 1-minute and a 10-minute file (it
# should not grow with the file).
# Usage: batch-vs-mpg123.sh [BRISKO] (default: build/bin/brisko). ROUNDS=3 sets the turns, FILES=100
# the files, JOBS the cores, WORK a folder to work in (default: a new one in /tmp; a tmpfs folder
# such as /dev/shm/x measures without the disk).
# Exits 1 when a target is missed.
set -euo pipefail

top=$(cd "$(dirname "$0")/../.." && pwd)
source "$top/scripts/bench-common.sh"
brisko=${1:-$top/build/bin/brisko}
rounds=${ROUNDS:-3}
count=${FILES:-100}
jobs=${JOBS:-$(nproc)}
bench_require sox lame ffmpeg mpg123 xargs /usr/bin/time "$brisko"
bench_workdir "${WORK:-}"
src=$work/src
mkdir -p "$src" "$work/make"

# The distinct recordings: name, seconds, how they are encoded.
make_source() { # index
  local w=$work/make/$1.wav
  case $1 in
    0) tone 180 44100 2 "$w"; lame --quiet -b 128 "$w" "$work/make/0.mp3" ;;
    1) tone 150 48000 2 "$w"; lame --quiet -b 192 "$w" "$work/make/1.mp3" ;;
    2) tone 240 44100 2 "$w"; lame --quiet -V 2 --tt "A title" --ta "An artist" "$w" "$work/make/2.mp3" ;;
    3) tone 130 44100 2 "$w"; lame --quiet -V 5 "$w" "$work/make/3.mp3" ;;
    4) tone 210 22050 1 "$w"; lame --quiet -m m -b 64 "$w" "$work/make/4.mp3" ;;
    5) tone 180 44100 2 "$w"; ffmpeg -loglevel error -y -i "$w" -c:a mp2 -b:a 192k "$work/make/5.mp2" ;;
    6) tone 200 32000 1 "$w"; lame --quiet -b 48 "$w" "$work/make/6.mp3" ;;
    7) # Layer I: a stream of the test corpus end to end (its frames stand alone), about 3 minutes
       local piece=$top/testdata/mpeg-corpus/l1-fl6.bit
       local reps=$(( 8640000 / $(stat -c %s "$piece") + 1 ))
       for ((r = 0; r < reps; r++)); do cat "$piece"; done >"$work/make/7.mp1" ;;
  esac
  rm -f "$w"
}
for i in 0 1 2 3 4 5 6 7; do make_source $i & done
wait
sources=("$work"/make/*.mp[123])
[ ${#sources[@]} -eq 8 ] || { echo "could not make the sources" >&2; exit 2; }
names=()
for ((i = 0; i < count; i++)); do
  s=${sources[i % 8]}
  name=$(printf 'track%03d.%s' "$i" "${s##*.}")
  cp "$s" "$src/$name"
  names+=("$name")
done

# Each run starts without the last one's output, and with nothing left to write back of it: the
# disk's writeback of one run must not be charged to the next.
fresh() { rm -rf "$work/out"; sync; mkdir -p "$work/out"; }
brisko_run() { fresh; measure "$brisko" --convert --jobs "$jobs" --overwrite --output-folder "$work/out" "$src"; }
sequential_run() {
  fresh
  measure bash -c 'for f in "$0"/*; do mpg123 -q -w "$1/${f##*/}.wav" "$f"; done' "$src" "$work/out"
}
xargs_run() {
  fresh
  printf '%s\n' "${names[@]}" >"$work/names"
  measure xargs -a "$work/names" -P "$jobs" -I{} mpg123 -q -w "$work/out/{}.wav" "$src/{}"
}

: >"$work/brisko.times"; : >"$work/seq.times"; : >"$work/xargs.times"
for ((round = 1; round <= rounds; round++)); do
  brisko_run | cut -d' ' -f1 >>"$work/brisko.times"
  [ "$(ls "$work/out" | wc -l)" -eq "$count" ] || { echo "brisko did not write every file" >&2; exit 2; }
  xargs_run | cut -d' ' -f1 >>"$work/xargs.times"
  sequential_run | cut -d' ' -f1 >>"$work/seq.times"
done
rm -rf "$work/out"
brisko_time=$(median <"$work/brisko.times")
seq_time=$(median <"$work/seq.times")
xargs_time=$(median <"$work/xargs.times")
speedup=$(awk -v a="$seq_time" -v b="$brisko_time" 'BEGIN { printf "%.2f", a / b }')
vs_xargs=$(awk -v a="$brisko_time" -v b="$xargs_time" 'BEGIN { printf "%.3f", a / b }')
target=$(awk -v j="$jobs" 'BEGIN { printf "%.2f", 0.7 * j }')

# Peak memory of one job for a short and a long file.
mkdir -p "$work/mem"
tone 60 44100 2 "$work/mem/one.wav" && lame --quiet -b 128 "$work/mem/one.wav" "$work/mem/one.mp3"
for ((r = 0; r < 10; r++)); do cat "$work/mem/one.mp3"; done >"$work/mem/ten.mp3"
rm -f "$work/mem/one.wav"
rss_one=$(measure "$brisko" --convert --jobs 1 --overwrite "$work/mem/one.mp3" | cut -d' ' -f2)
rss_ten=$(measure "$brisko" --convert --jobs 1 --overwrite "$work/mem/ten.mp3" | cut -d' ' -f2)

echo "$count files of 2 to 4 minutes (CBR, VBR, mono, MPEG 2, Layer II, Layer I) in $(df -P "$work" | awk 'NR == 2 { print $1 }'), $jobs jobs, median of $rounds runs each"
printf '  brisko --convert --jobs %-3s %8.2f s\n' "$jobs" "$brisko_time"
printf '  xargs -P %-3s mpg123 -w      %8.2f s\n' "$jobs" "$xargs_time"
printf '  mpg123 -w one after another %8.2f s\n' "$seq_time"
echo "  speed-up over one after another: $speedup (target >= $target)"
echo "  time ratio brisko/xargs: $vs_xargs (target <= 1.0)"
echo "brisko peak memory with one job (max RSS): 1 minute $rss_one kB, 10 minutes $rss_ten kB"

status=0
awk -v s="$speedup" -v t="$target" 'BEGIN { exit !(s >= t) }' || { echo "speed-up below target"; status=1; }
awk -v r="$vs_xargs" 'BEGIN { exit !(r <= 1.0) }' || { echo "slower than the xargs peer"; status=1; }
memory_flat "$rss_one" "$rss_ten" || { echo "memory grows with the file"; status=1; }
exit $status
