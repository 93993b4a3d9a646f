#!/usr/bin/env bash
# The game's share of one processor core, and its frame pace, in a real
# window on the real clock: the sea at rest (mission 1 as BLUE, /RB, no
# input, 60 s from 8 s on) and the tactical boarding battle (mission 1 as
# RED, /RR with --boarding-mode 2: PICKET boards WANDERER, clicked from 5 s
# on, when the sea has surely opened; the battle opens at about 19 s and is
# measured 60 s from 24 s on). A figure to read, not a test.
#
#   scripts/cpu-figures.sh [BUILD_DIR] [ROUNDS]
#
# BUILD_DIR defaults to build (use an optimised one: the default
# RelWithDebInfo or Release); ROUNDS (default 1) repeats both runs. The
# window goes to SDL's offscreen driver unless SDL_VIDEODRIVER is set
# (SDL_VIDEODRIVER=x11 with DISPLAY, for an Xvfb or a desktop: xdotool then
# answers the box /R opens with, which a real display shows and waits on).
# Nothing else of the environment reaches the game.
#
# The processor time is the game process's own (utime + stime of
# /proc/PID/stat between the two moments), so other work on the machine
# changes it little; the wall time is that of this script's sleeps.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
rounds=${2:-1}
exe=$(realpath "$build/zizezedo")
data=$(realpath "$build/game")
driver=${SDL_VIDEODRIVER:-offscreen}
ticks_per_second=$(getconf CLK_TCK)
work=$(mktemp -d /tmp/zz-cpu-figures.XXXXXX)
trap 'rm -rf "$work"' EXIT

# utime + stime of a process, in clock ticks.
process_ticks() {
  sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}

now() {
  date +%s.%N
}

# Sleeps until the given number of seconds after a start time.
sleep_until() {
  local left
  left=$(awk -v start="$1" -v at="$2" -v now="$(now)" 'BEGIN { l = start + at - now; print (l > 0 ? l : 0) }')
  sleep "$left"
}

# The median gap in ms between the frames a frame log lists from one time
# to another (ms from the first present). Presents less than 20 ms apart
# count as one frame (a frame that presented its parts in turn).
median_period() {
  awk -v from="$2" -v to="$3" '
    { if ($1 - last > 20) t[n++] = $1; last = $1 }
    END {
      for (i = 1; i < n; ++i)
        if (t[i - 1] >= from && t[i] <= to) print t[i] - t[i - 1]
    }' "$1" | sort -n | awk '{ g[n++] = $1 } END { print n < 10 ? "-" : g[int(n / 2)] }'
}

# A boat's POSX and POSY in a mission file, as a point of the first view.
view_point() {
  awk -v name="$2" '
    /^\[/ { inside = 0 }
    $0 == "NAME=" name "\r" || $0 == "NAME=" name { inside = 1 }
    inside && /^POSX=/ { sub(/\r/, ""); split($0, a, "="); x = a[2] }
    inside && /^POSY=/ { sub(/\r/, ""); split($0, a, "="); y = a[2] }
    END { print x - 21 * 32, y - 34 * 32 }' "$1"
}

# One run: prints "share-of-a-core median-frame-ms" for the window from
# `from` to `to` seconds after its start, and the phase of the battle at
# the end when there was one.
measure() {
  local name=$1 from=$2 to=$3
  shift 3
  local dir=$work/$name
  rm -rf "$dir"
  cp -r "$data" "$dir"
  local until=$(((to + 1) * 1000))
  local start
  start=$(now)
  (cd "$dir" && exec env -i PATH="$PATH" SDL_VIDEODRIVER="$driver" ${DISPLAY:+DISPLAY=$DISPLAY} \
     "$exe" --window --root "$dir" --until "$until" --frame-log "$dir/frames.txt" \
     --state-dump "$dir/dump.txt" "$@" 2>"$dir/stderr.txt") &
  local pid=$!
  if [ "$driver" = x11 ]; then
    DISPLAY=$DISPLAY timeout 20 xdotool search --sync --name "Test arg" key --window %1 Return \
      >/dev/null 2>&1 || true
  fi
  sleep_until "$start" "$from"
  local t0 c0 t1 c1
  c0=$(process_ticks "$pid")
  t0=$(now)
  sleep_until "$start" "$to"
  c1=$(process_ticks "$pid")
  t1=$(now)
  wait "$pid" || { echo "cpu-figures: the $name run failed:" >&2; cat "$dir/stderr.txt" >&2; exit 1; }
  local share period phase
  share=$(awk -v c="$((c1 - c0))" -v hz="$ticks_per_second" -v w0="$t0" -v w1="$t1" \
    'BEGIN { printf "%.1f %%", 100 * c / hz / (w1 - w0) }')
  period=$(median_period "$dir/frames.txt" $((from * 1000)) $((to * 1000)))
  phase=$(awk -F'\t' '$1 == "battle" { print " (battle: " $2 ")" }' "$dir/dump.txt")
  echo "$name: $share of a core, median frame period $period ms$phase"
}

blue=$data/DATA/MISSIONS/MIS01/BLU/MIS01BLU.sno
red=$data/DATA/MISSIONS/MIS01/RED/MIS01RED.sno
[ -f "$blue" ] && [ -f "$red" ] || { echo "cpu-figures: no generated data in $data" >&2; exit 1; }
script=$work/boarding.script
picket=$(view_point "$red" Picket)
wanderer=$(view_point "$red" Wanderer)
printf '0 move 400 300\n5000 click %s\n5600 click %s\n6200 click %s\n' \
  "$picket" "$wanderer" "$wanderer" >"$script"

echo "cpu-figures: $exe, SDL_VIDEODRIVER=$driver, --window"
for ((round = 1; round <= rounds; ++round)); do
  measure sea 8 68 /RB
  measure battle 24 84 --script "$script" --boarding-mode 2 /RR
done
