#!/usr/bin/env bash
# Screenshot test: opens each fixture scene in the view tool under a virtual display (Mesa's
# software renderer), writes a PNG and checks pixel facts of it with its ScreenshotFacts test.
# Exits 77 (skipped) when no virtual display can be started here.
#   screenshot_test.sh TIDELINE_BINARY FIXTURE_CONTENT_DIR OUTPUT_DIR TEST_BINARY
set -u
tideline=$1
fixtures=$2
out=$3
tests=$4

if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "skipped: xvfb-run is not installed (packages.txt lists xvfb and xauth)"
    exit 77
fi
if ! "$tideline" --help 2>/dev/null | grep -q -- '--screenshot'; then
    echo "skipped: this tideline has no --screenshot option (main must add the front end's options)"
    exit 77
fi
mkdir -p "$out"
. "$(dirname "$0")/in_window.sh"
screen=(-s "-screen 0 540x960x24")
if ! xvfb-run -a "${screen[@]}" true >"$out/xvfb.log" 2>&1; then
    echo "skipped: Xvfb cannot start here:"
    cat "$out/xvfb.log"
    exit 77
fi

# Each fixture scene twice: through desktop GL 3.3 core, and through the OpenGL ES 3.0 fallback
# (the phone's API) that a driver capped below GL 3.3 gets. Each scene has its own pixel facts.
for api in gl33 gles30; do
    for scene in ScreenshotScene:ScreenshotFacts SpriteScene:SpriteScreenshotFacts; do
        name=${scene%%:*}
        facts=${scene##*:}
        png="$out/$name-$api.png"
        log="$out/$name-$api.log"
        rm -f "$png"
        cap=()
        [ "$api" = gles30 ] && cap=(env MESA_GL_VERSION_OVERRIDE=3.0)
        # The software renderer, so the picture is the same on every machine. Under the
        # sanitizers, leak checks are off for this run: the GL driver is loaded and unloaded at
        # run time, so what it keeps cannot even be named, let alone suppressed.
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" LIBGL_ALWAYS_SOFTWARE=1 \
            in_window "$out" "${cap[@]}" "$tideline" \
            --content "$fixtures" --data-dir "$out/data" \
            --screenshot "$png" --after 1.5 view "Fixture/$name" 2>"$log"
        status=$?
        cat "$log" >&2
        if [ "$status" -ne 0 ] || [ ! -f "$png" ]; then
            echo "$api $name: tideline exited with $status and wrote no screenshot"
            exit 1
        fi
        if [ "$api" = gles30 ] && ! grep -q "drawing with OpenGL ES 3.0" "$log"; then
            echo "$api $name: the run did not fall back to OpenGL ES 3.0"
            exit 1
        fi
        echo "$api screenshot: $png"
        TIDELINE_SCREENSHOT_FILE="$png" "$tests" --gtest_filter="$facts.*" --gtest_brief=1 ||
            exit 1
    done
done

# A scripted race in the window: the script's screenshot commands write the frames they come
# to, drawn (not a blank or stale buffer), one moment apart.
script="$out/race.tl"
# A first run: the first-run overlay holds the game at the indicator's top until a tap, three
# times.
printf '%s\n' 'wait-until RaceStart RaceStart.started true 30' 'tap-at-grade 0.5 10' \
    'tap-at-grade 0.5 10' 'tap-at-grade 0.5 10' 'wait-seconds 1' \
    "screenshot $out/race-1.png" 'wait-seconds 0.5' "screenshot $out/race-2.png" >"$script"
rm -f "$out/race-1.png" "$out/race-2.png"
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" LIBGL_ALWAYS_SOFTWARE=1 \
    xvfb-run -a "${screen[@]}" "$tideline" --data-dir "$out/race-data" race 1 \
    --script "$script" 2>"$out/race.log"
status=$?
cat "$out/race.log" >&2
if [ "$status" -ne 0 ] || [ ! -f "$out/race-1.png" ] || [ ! -f "$out/race-2.png" ]; then
    echo "scripted race: tideline exited with $status and did not write both screenshots"
    exit 1
fi
if cmp -s "$out/race-1.png" "$out/race-2.png"; then
    echo "scripted race: the two screenshots half a second apart are the same picture"
    exit 1
fi
echo "scripted race screenshots: $out/race-1.png $out/race-2.png"
TIDELINE_SCREENSHOT_FILE="$out/race-1.png" "$tests" --gtest_filter="RaceScreenshotFacts.*" \
    --gtest_brief=1 || exit 1
