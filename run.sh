#!/usr/bin/env bash
# Builds the game, generates the default data set and starts the game on it:
# in a window when a display is available, otherwise a short headless run
# that writes a screenshot.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build -DZZ_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
# The game reads its test settings from the working directory's settings
# file, so it runs inside its data set.
top="$PWD"
cd build/game
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  status=0
  "$top/build/zizezedo" --root "$top/build/game" "$@" || status=$?
  [ "$status" -ne 2 ] && exit "$status"   # 2: the display could not be opened
fi
shot="$top/build/screenshot.png"
"$top/build/zizezedo" --headless --root "$top/build/game" --until 5000 --screenshot "$shot" \
  --boxes "$top/build/boxes.txt" "$@"
echo "No display: ran 5 s headless. Screenshot: $shot  Message boxes: $top/build/boxes.txt"
