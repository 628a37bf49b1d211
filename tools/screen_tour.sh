#!/usr/bin/env bash
# Screenshots of every screen and state a player meets, played through in the real game: each
# leg of tools/screen_tour/ is a script the windowed game runs (at the headless frame delta,
# under a virtual display when there is no display), and its `screenshot` lines write the PNGs.
# Each leg starts on a data folder of its own, some with stored progress (gems to spend).
#   screen_tour.sh TIDELINE_BINARY [OUTPUT_DIR]   (default: build/screen-tour)
# At most TOUR_JOBS legs (default 3) play at once, each drawing on one thread of Mesa's software
# renderer (LP_NUM_THREADS, default 1): the pictures are the same, the machine stays usable.
set -euo pipefail
tideline=$(realpath "$1")
here=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${2:-$here/build/screen-tour}")
legs=$here/tools/screen_tour
mkdir -p "$out"

run=("$tideline")
if [ -z "${DISPLAY:-}" ]; then
    command -v xvfb-run >/dev/null || { echo "no display and no xvfb-run" >&2; exit 1; }
    run=(xvfb-run -a -s "-screen 0 540x960x24" "$tideline")
fi

# A data folder whose store holds KEY=INT pairs, as an earlier run would have left them.
data_folder() {  # DIR KEY=VALUE...
    local dir=$1
    shift
    rm -rf "$dir"
    mkdir -p "$dir"
    [ $# -eq 0 ] && return 0
    python3 - "$dir/prefs.db" "$@" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.executescript("CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
                 " WITHOUT ROWID; PRAGMA user_version = 1;")
for pair in sys.argv[2:]:
    key, value = pair.split("=", 1)
    db.execute("INSERT INTO kv(key, type, value) VALUES(?, 0, ?)", (key, int(value)))
db.commit()
PY
}

jobs=${TOUR_JOBS:-3}
play_leg() {  # NAME SCRIPT "KEY=VALUE ..." SEED [GAME ARGS...]
    local name=$1 script=$2 stored=$3 seed=$4
    shift 4
    local dir=$out/$name
    # shellcheck disable=SC2086  # the stored pairs are words on purpose
    data_folder "$dir/.data" $stored
    if (cd "$dir" && LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=${LP_NUM_THREADS:-1} "${run[@]}" --data-dir "$dir/.data" \
            --now 2026-12-24T08:00:00 --seed "$seed" --script "$legs/$script" "$@" \
            >"$dir/run.log" 2>&1); then
        echo "$name: $(ls "$dir"/*.png | wc -l) screenshots in $dir"
    else
        echo "FAILED $name (see $dir/run.log)"
        touch "$out/$name.failed"
    fi
}
rm -f "$out"/*.failed
leg() {
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    play_leg "$@" &
}

leg menu menu.tl "" 1
leg shop shop.tl "Gem=200" 1
leg shop-all-owned shop_all_owned.tl "Gem=8000" 1
leg race race.tl "" 1
# The zone's markers after stages 2 to 5 (the fifth completes the zone), a duel and the
# six-swimmer race, each won by the bot; the second also shows the rewarded advert.
for stage in 2 3 4 5 10; do
    leg "win-stage-$stage" win.tl "FirstTutorial=1" 1 race "$stage"
done
# Three wins in a row: the third return to the menu shows the interstitial advert.
leg interstitial interstitial.tl "FirstTutorial=1" 1 race 1
# Losses: a poor swimmer on stages whose hazards catch it, and a lost duel; each with the seeds
# listed until the loss has the reason wanted (the bot's log line names it).
lose_leg() {  # NAME REASON STAGE SEEDS...
    local name=$1 reason=$2 stage=$3
    shift 3
    for seed in "$@"; do
        play_leg "lose-$name" lose.tl "FirstTutorial=1" "$seed" race "$stage" >/dev/null
        if grep -q "Bot (poor): lost after .*, reason $reason," "$out/lose-$name/run.log"; then
            rm -f "$out/lose-$name.failed"
            echo "lose-$name: stage $stage, seed $seed"
            return 0
        fi
    done
    echo "FAILED lose-$name: no seed gave reason $reason"
    touch "$out/lose-$name.failed"
}
while read -r name reason stage seeds; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    # shellcheck disable=SC2086  # the seeds are words on purpose
    lose_leg "$name" "$reason" "$stage" $seeds &
done < <(grep -v '^#' "$legs/losses.txt")
wait
! ls "$out"/*.failed >/dev/null 2>&1
