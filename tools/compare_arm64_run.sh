#!/usr/bin/env bash
# Fails unless the desktop build and the ARM64 build (run under qemu-user) give the same bytes:
# the trace and the scene dump of a race of STAGE played headless by the bot, the JSON report of
# a short `tideline bot` run (whose workers start through the emulator too), and the sound
# effects each build synthesised. Prints each side's headless frames per second for the race
# (the emulated figure says nothing about a phone).
#   compare_arm64_run.sh NATIVE_BUILD_DIR ARM64_BUILD_DIR [STAGE [BOT_STAGES]]
set -euo pipefail
native=$1
arm64=$2
here=$(cd "$(dirname "$0")/.." && pwd)
stage=${3:-10}
botStages=${4:-9-10}
script=$here/tests/scripts/bot_perfect.tl
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# "-L /": the C library the tests run with (see cmake/toolchains/aarch64-linux-gnu.cmake).
emulator="qemu-aarch64 -L /"

fail() {  # NAME: the named run failed; shows what it printed
    echo "the $1 run failed:" >&2
    cat "$out/$1.out" >&2
    exit 1
}

race() {  # SIDE COMMAND...: the race in a fresh data folder; lasts until the bot has finished
    local side=$1
    shift
    local start end frames cpu status=0
    start=$(date +%s%N)
    # The processor time too (user and system), which other work on a shared machine leaves
    # alone where it stretches the wall-clock time.
    cpu=$( { TIMEFORMAT='%3U %3S'; time "$@" race "$stage" --data-dir "$out/$side-data" \
        --headless --seed 7 --now 2026-12-24T08:00:00 --script "$script" \
        --trace "$out/$side.jsonl" --dump "$out/$side.json" >"$out/$side-race.out" 2>&1; } 2>&1) ||
        status=$?
    [ "$status" -eq 0 ] || fail "$side-race"
    end=$(date +%s%N)
    # The trace's last line is the end of the run, at its frame count.
    frames=$(tail -n 1 "$out/$side.jsonl" | sed -E 's/.*"frame":([0-9]+).*/\1/')
    awk -v n="$side" -v s="$stage" -v f="$frames" -v ns=$((end - start)) -v cpu="$cpu" 'BEGIN {
        split(cpu, t, " ")
        printf "%-6s headless race of stage %s: %d frames in %.2f s (%.2f s of processor time), " \
            "%.0f frames per second (%.0f per processor second)\n",
            n, s, f, ns / 1e9, t[1] + t[2], f * 1e9 / ns, f / (t[1] + t[2]) }'
}

bot() {  # SIDE COMMAND...: a short bot report
    local side=$1
    shift
    "$@" bot --stages "$botStages" --skill good --runs 1 --seed 7 --jobs 2 \
        --report "$out/$side-bot.json" >"$out/$side-bot.out" 2>&1 || fail "$side-bot"
}

# The desktop build may be a debug one and the ARM64 build is an optimised one, and the game
# writes its own log lines (which the trace records) only in a development build: the switch
# makes both sessions one, so they do the same work.
export TIDELINE_DEVELOPMENT=1
race native "$native/apps/tideline/tideline"
# shellcheck disable=SC2086  # the emulator's words
race arm64 $emulator "$arm64/apps/tideline/tideline"
bot native "$native/apps/tideline/tideline"
# shellcheck disable=SC2086
TIDELINE_BINARY_EMULATOR=$emulator bot arm64 $emulator "$arm64/apps/tideline/tideline"

same=true
compare() {  # WHAT NATIVE_FILE ARM64_FILE
    if cmp -s "$2" "$3"; then
        return 0
    fi
    same=false
    echo "DIFFERENT: $1" >&2
    diff "$2" "$3" | head -20 >&2 || true
}
compare "trace of the race of stage $stage" "$out/native.jsonl" "$out/arm64.jsonl"
compare "dump of the race of stage $stage" "$out/native.json" "$out/arm64.json"
compare "bot report of stages $botStages" "$out/native-bot.json" "$out/arm64-bot.json"
sounds=0
for wav in "$native"/content/Audio/SFX/*.wav; do
    compare "sound $(basename "$wav")" "$wav" "$arm64/content/Audio/SFX/$(basename "$wav")"
    sounds=$((sounds + 1))
done
[ "$sounds" -gt 0 ] || { echo "no sounds in $native/content/Audio/SFX" >&2; exit 1; }
$same || exit 1
echo "same bytes on x86-64 and ARM64: race trace ($(wc -c <"$out/native.jsonl") bytes), dump" \
     "($(wc -c <"$out/native.json") bytes), bot report ($(wc -c <"$out/native-bot.json") bytes)" \
     "and $sounds sound effects"
