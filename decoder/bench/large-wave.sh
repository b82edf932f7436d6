#!/usr/bin/env bash
# Benchmark: `brisko --convert --overwrite` of a 7-hour 44.1 kHz stereo MP3, whose WAV file is past
# the 4 GiB that a plain RIFF header can count, beside an older 1 MB WAV file of that name; then
# `mpg123 -w` of the same MP3 for the ratio. Prints each one's time and file size and the durations
# that sox and ffprobe read from the files, against the MP3's own.
# Usage: large-wave.sh [BRISKO] (default: build/bin/brisko). WORK a folder to work in (default: a new
# one in /tmp); it needs about 5 GB free, as each WAV file is removed before the next is made.
# Exits 1 when brisko fails, puts no RF64 file in place, or sox or ffprobe read another duration.
set -euo pipefail

top=$(cd "$(dirname "$0")/../.." && pwd)
brisko=${1:-$top/build/bin/brisko}
source "$top/scripts/bench-common.sh"
bench_require sox soxi lame mpg123 ffprobe awk /usr/bin/time "$brisko"
bench_workdir "${WORK:-}"

# A minute without a header of its own, 420 times end to end: 7 hours, quick to make.
tone 60 44100 2 "$work/piece.wav"
lame --quiet -b 128 -t "$work/piece.wav" "$work/piece.mp3"
mpg123 -q -w "$work/piece-decoded.wav" "$work/piece.mp3"
piece_seconds=$(soxi -D "$work/piece-decoded.wav")
rm -f "$work/piece.wav" "$work/piece-decoded.wav"
for ((i = 0; i < 420; i++)); do cat "$work/piece.mp3"; done >"$work/seven.mp3"
expected=$(awk -v s="$piece_seconds" 'BEGIN { printf "%.3f", s * 420 }')
head -c 1000000 /dev/urandom >"$work/seven.WAV" # the older file it replaces

seconds_of() { measure "$@" | cut -d ' ' -f 1; }
report() { # name wav seconds: prints a line, sets sox and ffp
  sox=$(soxi -D "$2")
  ffp=$(ffprobe -v error -show_entries format=duration -of default=noprint_wrappers=1:nokey=1 "$2")
  printf '%-8s %8.1f s  %14d bytes  form %s  sox %.3f s  ffprobe %.3f s\n' "$1" "$3" "$(stat -c %s "$2")" \
    "$(head -c 4 "$2")" "$sox" "$ffp"
}
close_to() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; exit !(d < 0.5 && d > -0.5) }'; }

echo "MP3: 7 hours, $(stat -c %s "$work/seven.mp3") bytes, $expected s"
failed=0
brisko_time=$(seconds_of "$brisko" --convert --overwrite "$work/seven.mp3") || failed=1
if [ $failed -eq 0 ]; then
  report brisko "$work/seven.WAV" "$brisko_time"
  tail -n 3 "$work/stderr"
  [ "$(head -c 4 "$work/seven.WAV")" = RF64 ] || { echo "brisko: not an RF64 file" >&2; failed=1; }
  close_to "$sox" "$expected" || { echo "sox reads $sox s of brisko's file" >&2; failed=1; }
  close_to "$ffp" "$expected" || { echo "ffprobe reads $ffp s of brisko's file" >&2; failed=1; }
fi
rm -f "$work/seven.WAV"
mpg123_time=$(seconds_of mpg123 -q -w "$work/mpg123.wav" "$work/seven.mp3")
report mpg123 "$work/mpg123.wav" "$mpg123_time"
rm -f "$work/mpg123.wav"
[ $failed -eq 0 ] && awk -v a="$brisko_time" -v b="$mpg123_time" 'BEGIN { printf "brisko / mpg123 time: %.2f\n", a / b }'
exit $failed
