#!/usr/bin/env bash
# The windowed game driven by a script: its screenshot lines write the window's picture at the
# frame they stand at, a picture that cannot be written fails the run, and a headless run
# refuses the line, having no picture. Exits 77 (skipped) when no virtual display can start.
#   scripted_window_test.sh TIDELINE_BINARY OUTPUT_DIR
set -u
tideline=$1
out=$2
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "skipped: xvfb-run is not installed (packages.txt lists xvfb and xauth)"
    exit 77
fi
rm -rf "$out"
mkdir -p "$out"
screen=(-s "-screen 0 540x960x24")
if ! xvfb-run -a "${screen[@]}" true >"$out/xvfb.log" 2>&1; then
    echo "skipped: Xvfb cannot start here:"
    cat "$out/xvfb.log"
    exit 77
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" LIBGL_ALWAYS_SOFTWARE=1
fail() { echo "$1"; cat "$out"/*.log >&2; exit 1; }
. "$(dirname "$0")/in_window.sh"

# Width and height of a PNG, from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }'; }

printf 'wait-frames 3\nscreenshot first.png\nwait-frames 2\nscreenshot shots/second.png\n' \
    >"$out/two.tl"
mkdir -p "$out/run/shots"
(cd "$out/run" && in_window "$out" "$tideline" --data-dir "$out/data" --script "$out/two.tl" \
    2>"$out/two.log")
status=$?
[ "$status" -eq 0 ] || fail "two screenshots: tideline exited with $status"
for png in first.png shots/second.png; do
    [ -f "$out/run/$png" ] || fail "two screenshots: $png was not written"
    [ "$(png_size "$out/run/$png")" = 540x960 ] ||
        fail "two screenshots: $png is $(png_size "$out/run/$png"), not the window's 540x960"
done

# A picture that cannot be written fails its line and the run.
printf 'wait-frames 2\nscreenshot no/such/folder/shot.png\nwait-frames 2\n' >"$out/bad.tl"
in_window "$out" "$tideline" --data-dir "$out/data" --script "$out/bad.tl" 2>"$out/bad.log"
status=$?
[ "$status" -eq 1 ] || fail "unwritable screenshot: exit $status, not 1"

# Headless there is no picture: the line fails the run and says why.
"$tideline" --headless --data-dir "$out/data" --script "$out/two.tl" 2>"$out/headless.log"
status=$?
[ "$status" -eq 1 ] || fail "headless screenshot: exit $status, not 1"
grep -q "screenshot needs the game's window" "$out/headless.log" ||
    fail "headless screenshot: no line saying why"
echo "scripted window: two screenshots of 540x960, an unwritable one and a headless one refused"
