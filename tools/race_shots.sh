#!/usr/bin/env bash
# Race screenshots from real `tideline race STAGE` runs in a window (under xvfb-run when there is
# no display), each driven by an automation script that taps at a grade and takes `screenshot`s
# at its moments: strokes, the dive, a jump at its top with its praise, a win with its zoom-out,
# a death on a hazard, and strokes in each zone (pool, ocean, river) and weather (sunny, evening,
# night, rain, fog). The moments that depend on the race (the tap that leaps, the tap that
# finishes, the tap that meets the hazard) are found first with headless runs of the same stage,
# seed and data, which meet the same frames the windowed run does.
#   race_shots.sh TIDELINE_BINARY [OUTPUT_DIR]   (default: build/race-shots)
set -euo pipefail
tideline=$1
here=$(cd "$(dirname "$0")/.." && pwd)
out=${2:-$here/build/race-shots}
work="$out/.work"
rm -rf "$work"
mkdir -p "$out" "$work"

run=("$tideline")
if [ -z "${DISPLAY:-}" ]; then
    command -v xvfb-run >/dev/null || { echo "no display and no xvfb-run" >&2; exit 1; }
    run=(xvfb-run -a -s "-screen 0 540x960x24" "$tideline")
fi
seed=3
player=PlayerParent/Character1  # the playing swimmer: the save names skin 1

taps() {  # N GRADE: N taps at a grade
    local i
    for ((i = 0; i < $1; ++i)); do echo "tap-at-grade $2 10"; done
}

# A returning player: a first run's overlay stops the game at the indicator's top until a tap,
# three times, and would stand over the first strokes.
data="$work/data"
"$tideline" --data-dir "$data" --headless --seconds 1 >/dev/null 2>&1 || true
printf 'wait-until RaceStart RaceStart.started true 30\n%s\nwait-seconds 1\n' "$(taps 3 0.5)" \
    >"$work/prime.tl"
"$tideline" --data-dir "$data" race 1 --headless --seed "$seed" --script "$work/prime.tl" \
    >/dev/null 2>&1 || true

start='wait-until RaceStart RaceStart.started true 30'

# How many taps at GRADE, after the script lines LEAD, the race takes before CONDITION (a
# wait-until's object, field and value) holds within WITHIN seconds of the last; 0 when none up
# to 60 does. Each probe starts from the returning player's data, as the shots do.
taps_until() {  # STAGE RACE_OPTIONS GRADE WITHIN OBJECT FIELD VALUE [LEAD]
    local stage=$1 options=$2 grade=$3 within=$4 object=$5 field=$6 value=$7 lead=${8:-} n
    for ((n = 1; n <= 60; ++n)); do
        { echo "$start"; [ -z "$lead" ] || echo "$lead"; taps "$n" "$grade"
          echo "wait-until $object $field $value $within"; } >"$work/probe.tl"
        rm -rf "$work/probe-data"
        cp -r "$data" "$work/probe-data"
        # shellcheck disable=SC2086
        if "$tideline" --data-dir "$work/probe-data" race "$stage" $options --headless \
            --seed "$seed" --script "$work/probe.tl" >/dev/null 2>&1; then
            echo "$n"
            return
        fi
    done
    echo 0
}

failed=0
shoot() {  # NAME STAGE RACE_OPTIONS SCRIPT_BODY: the script's screenshots go to NAME-*.png
    local name=$1 stage=$2 options=$3 body=$4
    local script="$work/$name.tl"
    { echo "$start"; echo "$body"; } | sed "s|@OUT@|$out/$name|g" >"$script"
    rm -rf "$work/data-$name"
    cp -r "$data" "$work/data-$name"
    # shellcheck disable=SC2086
    if LIBGL_ALWAYS_SOFTWARE=1 "${run[@]}" --data-dir "$work/data-$name" race "$stage" $options \
        --seed "$seed" --script "$script" >"$work/$name.log" 2>&1; then
        ls "$out/$name"-*.png
    else
        echo "FAILED $name (see $work/$name.log)"
        failed=1
    fi
}

# Strokes, the dive from combo 5 and the leap at the drawn combo, in the pool on a sunny day.
leap=$(taps_until 1 "" 0.8 1.5 "$player" MoveTap.onSky true)
# The breath comes about half a second after the third tap, with the right arm's recovery.
shoot stroke 1 "" "$(taps 3 0.8)
wait-frames 4
screenshot @OUT@-1-splash.png
wait-frames 5
screenshot @OUT@-2-splash.png
wait-frames 4
screenshot @OUT@-3-breath.png
wait-frames 1
screenshot @OUT@-4-breath.png
$(taps 2 0.8)
wait-frames 3
screenshot @OUT@-5-dive.png
wait-frames 8
screenshot @OUT@-6-dive.png"
if [ "$leap" -gt 0 ]; then
    shoot jump 1 "" "$(taps "$leap" 0.8)
wait-until $player MoveTap.onSky true 1.5
wait-seconds 0.4
screenshot @OUT@-1-rising.png
wait-seconds 0.4
screenshot @OUT@-2-top.png
wait-seconds 0.4
screenshot @OUT@-3-top.png
wait-seconds 0.6
screenshot @OUT@-4-falling.png"
else
    echo "FAILED jump: no leap within 60 taps"
    failed=1
fi

# A win: the whole of stage 1 at good taps, then the camera's zoom-out over the finish.
wins=$(taps_until 1 "" 0.8 8 GameManager GameManager.isGameEnded true)
if [ "$wins" -gt 0 ]; then
    shoot win 1 "" "$(taps "$wins" 0.8)
wait-until GameManager GameManager.isGameEnded true 8
screenshot @OUT@-1-finish.png
wait-seconds 1
screenshot @OUT@-2-zoom.png
wait-seconds 1.5
screenshot @OUT@-3-zoom.png"
else
    echo "FAILED win: stage 1 did not end within 60 taps"
    failed=1
fi

# A death: good taps up to combo 4, then fair ones, a swimmer who does not look ahead, until the
# buoy that stage 3 drifts into the lane meets it (good taps all the way outswim every hazard).
# The hit's burst by the buoy, the slump with its bubbles, and the lose screen, which opens
# after the death's beat.
slow=$(taps 4 0.8)
deaths=$(taps_until 3 "" 0.5 6 UIManager UIManager.currState 5 "$slow")
if [ "$deaths" -gt 0 ]; then
    shoot death 3 "" "$slow
$(taps "$deaths" 0.5)
wait-until GameManager GameManager.isGameEnded true 6
wait-frames 4
screenshot @OUT@-1-hit.png
wait-frames 8
screenshot @OUT@-2-slump.png
wait-seconds 1.6
screenshot @OUT@-3-lose.png"
else
    echo "FAILED death: no fair tap up to 60 met stage 3's buoy"
    failed=1
fi

# Each zone's water and each weather's sky, a few strokes in, with a stroke's splash and a
# breath; the rival of a duel stage beside the swimmer.
strokes="$(taps 3 0.8)
wait-frames 5
screenshot @OUT@-1-splash.png
wait-frames 9
screenshot @OUT@-2-breath.png"
shoot pool-sunny 2 "--zone pool --weather sunny" "$strokes"
shoot ocean-sunny 7 "--zone ocean --weather sunny" "$strokes"
shoot river-sunny 2 "--zone river --weather sunny" "$strokes"
shoot pool-evening 2 "--zone pool --weather evening" "$strokes"
shoot ocean-night 7 "--zone ocean --weather night" "$strokes"
shoot ocean-rain 7 "--zone ocean --weather rain" "$strokes"
shoot river-fog 2 "--zone river --weather fog" "$strokes"
shoot duel 5 "" "$strokes"
shoot six 10 "" "$strokes"
exit $failed
