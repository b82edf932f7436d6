#!/usr/bin/env bash
# Benchmark: `orvello --encode` of a 10-minute 44.1 kHz stereo WAV at 128 kbit/s against `lame -b 128`
# with the same quality setting (-h, LAME's high-quality setting, which our codec uses), run by turns
# in one go. Prints the median times, their ratio (target: at most 1.05) and orvello's peak memory for
# 1 and 10 minutes of input (it should not grow with the input).
# Usage: encode-vs-lame.sh [ORVELLO] (default: build/bin/orvello); ROUNDS=5 sets the number of turns.
# Exits 1 when the time ratio is above its target or the memory grows.
set -euo pipefail

top=$(cd "$(dirname "$0")/../.." && pwd)
orvello=${1:-$top/build/bin/orvello}
rounds=${ROUNDS:-5}
for tool in sox lame /usr/bin/time "$orvello"; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The encoder's settings and the codec's go to the scratch folder, not the user's.
export XDG_CONFIG_HOME=$work/config HOME=$work

make_input() { # seconds file
  sox -n -r 44100 -c 2 -b 16 -t wavpcm "$2" synth "$1" pinknoise synth "$1" sine mix 220-880 gain -6
}
make_input 600 "$work/ten.wav"
make_input 60 "$work/one.wav"

format=$("$orvello" --formats "$work/one.wav" | awk '/128 kBit\/s, 44,100 Hz, Stereo/ { print $1 }')
[ -n "$format" ] || { echo "orvello offers no 128 kBit/s, 44,100 Hz, Stereo format" >&2; exit 2; }

# Runs a command under /usr/bin/time; prints "seconds max-rss-kB".
measure() {
  /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>&1
  cat "$work/time"
}
orvello_run() { measure "$orvello" --encode "$1" --format "$format" --raw --output "$work/orvello.mp3"; }
lame_run() { measure lame -b 128 -h -t --silent "$1" "$work/lame.mp3"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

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
# A constant footprint: allow 10 % plus 2 MB of noise between the two runs.
awk -v a="$rss_one" -v b="$rss_ten" 'BEGIN { exit !(b <= a * 1.10 + 2048) }' || { echo "memory grows with the input"; status=1; }
exit $status
