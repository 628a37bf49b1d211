#!/usr/bin/env bash
# The start-up and memory figures of the game on this machine's driver: how soon the first frame
# is presented after the process starts (the game's own log line), and the resident memory at
# the menu, headless and windowed, beside the floor of a window that only clears
# (tools/glfloor), run the same way on the same display. Windowed runs go under a virtual
# display when there is none, with Mesa's software renderer as the game's screenshot tests use.
#   startup_figures.sh TIDELINE_BINARY GLFLOOR_BINARY [OUTPUT_DIR]   (default: build/startup)
set -euo pipefail
tideline=$(realpath "$1")
floor=$(realpath "$2")
here=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${3:-$here/build/startup}")
mkdir -p "$out"
export LIBGL_ALWAYS_SOFTWARE=1

# Resident memory of PID in MiB, from /proc.
rss() { awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }

# Headless: at the menu, waiting.
rm -rf "$out/headless" && mkdir -p "$out/headless"
cat >"$out/headless/menu.tl" <<'TL'
wait-until UIManager UIManager.canPressed true 30
wait-seconds 1
wait-frames 100000
TL
"$tideline" --headless --data-dir "$out/headless/data" --script "$out/headless/menu.tl" \
    --trace "$out/headless/trace.jsonl" >"$out/headless/run.log" 2>&1 &
pid=$!
# The trace is written when the run ends, and the menu's frames run as fast as they can, so
# the resident size is read every 20 ms while the process lives: nearly all of its life is the
# wait at the menu, so the last reading is taken there.
headless=""
while reading=$(rss $pid 2>/dev/null) && [ -n "$reading" ]; do
    headless=$reading
    sleep 0.02
done
wait $pid 2>/dev/null || true

# Windowed, both programs under one display server, one after the other: the game until well
# after the menu's entry, the floor for as long.
cat >"$out/windowed.sh" <<SH
#!/usr/bin/env bash
set -u
"$tideline" --data-dir "$out/windowed-data" --screenshot "$out/windowed-menu.png" --after 14 \
    >"$out/windowed.log" 2>&1 &
pid=\$!
sleep 12
awk '/^VmRSS:/ { printf "%.1f\n", \$2 / 1024 }' /proc/\$pid/status >"$out/windowed.rss"
wait \$pid
"$floor" 14 >"$out/floor.log" 2>&1 &
pid=\$!
sleep 12
awk '/^VmRSS:/ { printf "%.1f\n", \$2 / 1024 }' /proc/\$pid/status >"$out/floor.rss"
wait \$pid
SH
chmod +x "$out/windowed.sh"
rm -rf "$out/windowed-data"
if [ -n "${DISPLAY:-}" ]; then
    "$out/windowed.sh"
else
    xvfb-run -a -s "-screen 0 540x960x24" "$out/windowed.sh"
fi
first=$(grep -o 'First frame presented [0-9]* ms' "$out/windowed-data/tideline.log" | head -1 || true)

echo "first frame:            ${first:-not reported (see $out/windowed-data/tideline.log)}"
echo "menu, headless:         $headless MiB resident"
echo "menu, windowed:         $(cat "$out/windowed.rss") MiB resident ($out/windowed-menu.png)"
echo "clear-only window:      $(cat "$out/floor.rss") MiB resident"
awk -v g="$(cat "$out/windowed.rss")" -v f="$(cat "$out/floor.rss")" \
    'BEGIN { printf "windowed above floor:   %.1f MiB\n", g - f }'
