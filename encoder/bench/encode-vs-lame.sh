#!/usr/bin/env bash
# Benchmark: `orvello --encode` of a 10-minute 44.1 kHz stereo WAV at 128 kbit/s against `lame -b 128`
# with the same quality setting (-h, LAME's high-quality setting, which our codec uses), run by turns
# in one go. Prints the median times, their ratio (target: at most 1.05) and orvello's peak memory for
# 1 and 10 minutes of input (it should not grow with the input).
# Usage: encode-vs-lame.sh [ORVELLO] (default: build/bin/orvello); ROUNDS=5 sets the number of turns.
# Exits 1 when the time ratio is above its target or the memory grows.
set -euo pipefail

top=$(cd "$(dirname "$0")/../.." && pwd)
source "$top/scripts/bench-common.sh"
orvello=${1:-$top/build/bin/orvello}
rounds=${ROUNDS:-5}
bench_require sox lame /usr/bin/time "$orvello"
# The encoder's settings and the codec's go to the scratch folder, not the user's.
bench_workdir

tone 600 44100 2 "$work/ten.wav"
tone 60 44100 2 "$work/one.wav"

format=$("$orvello" --formats "$work/one.wav" | awk '/128 kBit\/s, 44,100 Hz, Stereo/ { print $1 }')
[ -n "$format" ] || { echo "orvello offers no 128 kBit/s, 44,100 Hz, Stereo format" >&2; exit 2; }

orvello_run() { measure "$orvello" --encode "$1" --format "$format" --raw --output "$work/orvello.mp3"; }
lame_run() { measure lame -b 128 -h -t --silent "$1" "$work/lame.mp3"; }

: >"$work/orvello.times"
: >"$work/lame.times"
for ((round = 1; round <= rounds; round++)); do
  orvello_run "$work/ten.wav" | cut -d' ' -f1 >>"$work/orvello.times"
  lame_run "$work/ten.wav" | cut -d' ' -f1 >>"$work/lame.times"
done
orvello_time=$(median <"$work/orvello.times")
lame_time=$(median <"$work/lame.times")
ratio=$(awk -v a="$orvello_time" -v b="$lame_time" 'BEGIN { printf "%.3f", a / b }')

rss_one=$(orvello_run "$work/one.wav" | cut -d' ' -f2)
rss_ten=$(orvello_run "$work/ten.wav" | cut -d' ' -f2)

echo "10 minutes, 44.1 kHz stereo, 128 kbit/s CBR, LAME quality 2, median of $rounds runs each"
printf '  orvello --encode   %7.2f s\n' "$orvello_time"
printf '  lame -b 128 -h     %7.2f s\n' "$lame_time"
echo "  time ratio orvello/lame: $ratio (target <= 1.05)"
echo "orvello peak memory (max RSS): 1 minute $rss_one kB, 10 minutes $rss_ten kB"

status=0
awk -v r="$ratio" 'BEGIN { exit !(r <= 1.05) }' || { echo "time ratio above target"; status=1; }
memory_flat "$rss_one" "$rss_ten" || { echo "memory grows with the input"; status=1; }
exit $status
