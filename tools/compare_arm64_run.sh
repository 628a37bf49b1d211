#!/usr/bin/env bash
# Fails unless the desktop build and the ARM64 build (run under qemu-user) give the same bytes:
# the trace and the scene dump of one scripted headless session, and the sound effects each
# build synthesised. Prints each side's headless frames per second (the emulated figure says
# nothing about a phone).
#   compare_arm64_run.sh NATIVE_BUILD_DIR ARM64_BUILD_DIR [SCRIPT [FRAMES]]
set -euo pipefail
native=$1
arm64=$2
here=$(cd "$(dirname "$0")/.." && pwd)
script=${3:-$here/tests/scripts/smoke.tl}
frames=${4:-900}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

run() {  # NAME COMMAND...: the session in a fresh data folder
    local name=$1
    shift
    local start end
    start=$(date +%s%N)
    if ! "$@" --data-dir "$out/$name-data" --headless --frames "$frames" --seed 7 \
        --now 2026-12-24T08:00:00 --script "$script" \
        --trace "$out/$name.jsonl" --dump "$out/$name.json" >"$out/$name.out" 2>&1; then
        echo "the $name run failed:" >&2
        cat "$out/$name.out" >&2
        exit 1
    fi
    end=$(date +%s%N)
    awk -v n="$name" -v f="$frames" -v ns=$((end - start)) 'BEGIN {
        printf "%-6s headless: %d frames in %.2f s, %.0f frames per second\n", n, f, ns / 1e9, f * 1e9 / ns }'
}

# The desktop build is a debug one and the ARM64 build an optimised one, and the game writes its
# own log lines (which the trace records) only in a development build: the switch makes both
# sessions one, so they do the same work.
export TIDELINE_DEVELOPMENT=1
run native "$native/apps/tideline/tideline"
# "-L /": the C library the tests run with (see cmake/toolchains/aarch64-linux-gnu.cmake).
run arm64 qemu-aarch64 -L / "$arm64/apps/tideline/tideline"

same=true
compare() {  # WHAT NATIVE_FILE ARM64_FILE
    if cmp -s "$2" "$3"; then
        return 0
    fi
    same=false
    echo "DIFFERENT: $1" >&2
    diff "$2" "$3" | head -20 >&2 || true
}
compare "trace of $(basename "$script")" "$out/native.jsonl" "$out/arm64.jsonl"
compare "dump of $(basename "$script")" "$out/native.json" "$out/arm64.json"
sounds=0
for wav in "$native"/content/Audio/SFX/*.wav; do
    compare "sound $(basename "$wav")" "$wav" "$arm64/content/Audio/SFX/$(basename "$wav")"
    sounds=$((sounds + 1))
done
[ "$sounds" -gt 0 ] || { echo "no sounds in $native/content/Audio/SFX" >&2; exit 1; }
$same || exit 1
echo "same bytes on x86-64 and ARM64: trace ($(wc -c <"$out/native.jsonl") bytes), dump" \
     "($(wc -c <"$out/native.json") bytes) and $sounds sound effects"
