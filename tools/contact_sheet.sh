#!/usr/bin/env bash
# Renders every character, rival, sky, water surface, course object and effect with
# `tideline view --screenshot` into one folder outside the repository, for review.
#   contact_sheet.sh TIDELINE_BINARY [OUTPUT_DIR]   (default: $HOME/tideline-contact-sheet)
set -euo pipefail
tideline=$1
out=${2:-${CONTACT_SHEET_DIR:-$HOME/tideline-contact-sheet}}
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out"

paths=()
for f in "$here"/content/Prefabs/Character/*.json "$here"/content/Prefabs/Enemies/*.json \
         "$here"/content/Skybox/*.json "$here"/content/Prefabs/Water/*.json \
         "$here"/content/Prefabs/Obstacles/*.json "$here"/content/Prefabs/Gem/*.json \
         "$here"/content/Particles/*.json; do
    [ -f "$f" ] || continue
    p=${f#"$here"/content/}
    paths+=("${p%.json}")
done

run=("$tideline")
if [ -z "${DISPLAY:-}" ]; then
    command -v xvfb-run >/dev/null || { echo "no display and no xvfb-run" >&2; exit 1; }
    run=(xvfb-run -a -s "-screen 0 540x960x24" "$tideline")
fi

failed=0
for p in "${paths[@]}"; do
    png="$out/$(echo "$p" | tr '/' '_').png"
    # Splashes and bursts are caught while they fly; the confetti once it has spread.
    case $p in
        Particles/Confetti) after=1.2 ;;
        Particles/*) after=0.3 ;;
        *) after=1 ;;
    esac
    # Course objects ride the water as they do in a race.
    water=()
    case $p in
        Prefabs/Obstacles/* | Prefabs/Gem/*) water=(--water) ;;
    esac
    if LIBGL_ALWAYS_SOFTWARE=1 "${run[@]}" --data-dir "$out/.data" --screenshot "$png" \
        --after "$after" view "${water[@]}" "$p" >"$out/.last.log" 2>&1; then
        echo "wrote $png"
    else
        echo "FAILED $p (see $out/.last.log)"
        failed=1
    fi
done
exit $failed
