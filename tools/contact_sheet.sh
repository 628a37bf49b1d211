#!/usr/bin/env bash
# Renders every character, rival, sky, water surface, course object and effect with `tideline
# view --screenshot` into one folder outside the repository, for review; and every environment
# twice: as the racer's camera sees it a little way down the course (its water, a swimmer in the
# lane, a sunny sky, sun and fog) and from high behind the start.
#   contact_sheet.sh TIDELINE_BINARY [OUTPUT_DIR [CONTENT_DIR]]
# (default output: $HOME/tideline-contact-sheet; default content: the repository's content/,
# another one, such as an older revision's, is loaded with --content).
set -euo pipefail
tideline=$1
out=${2:-${CONTACT_SHEET_DIR:-$HOME/tideline-contact-sheet}}
here=$(cd "$(dirname "$0")/.." && pwd)
content=${3:-$here/content}
content=$(cd "$content" && pwd)
contentOption=()
[ "$content" = "$here/content" ] || contentOption=(--content "$content")
mkdir -p "$out"

paths=()
for f in "$content"/Prefabs/Character/*.json "$content"/Prefabs/Enemies/*.json \
         "$content"/Skybox/*.json "$content"/Prefabs/Water/*.json \
         "$content"/Prefabs/Obstacles/*.json "$content"/Prefabs/Gem/*.json \
         "$content"/Particles/*.json; do
    [ -f "$f" ] || continue
    p=${f#"$content"/}
    paths+=("${p%.json}")
done

run=("$tideline")
if [ -z "${DISPLAY:-}" ]; then
    command -v xvfb-run >/dev/null || { echo "no display and no xvfb-run" >&2; exit 1; }
    run=(xvfb-run -a -s "-screen 0 540x960x24" "$tideline")
fi

failed=0
shoot() {  # NAME AFTER ARGS...
    local png="$out/$1.png" after=$2
    shift 2
    if LIBGL_ALWAYS_SOFTWARE=1 "${run[@]}" "${contentOption[@]}" --data-dir "$out/.data" --screenshot "$png" \
        --after "$after" view "$@" >"$out/.last.log" 2>&1; then
        echo "wrote $png"
    else
        echo "FAILED $1 (see $out/.last.log)"
        failed=1
    fi
}

for p in "${paths[@]}"; do
    png="$out/$(echo "$p" | tr '/' '_').png"
    # Splashes and bursts are caught while they fly; the confetti once it has spread.
    case $p in
        Particles/Confetti) after=1.2 ;;
        Particles/*) after=0.3 ;;
        *) after=1 ;;
    esac
    # Course objects ride the water as they do in a race.
    case $p in
        Prefabs/Obstacles/* | Prefabs/Gem/*) shoot "$(basename "$png" .png)" "$after" "$p" --water ;;
        *) shoot "$(basename "$png" .png)" "$after" "$p" ;;
    esac
done

# The racer 30 units into the course; its camera at the offset and angles the game gives it
# (six-swimmer races look down from above, at the player's lane 2.9 along z).
sunny=(--with Skybox/SkyBoxSunny "--light=#fff4d6,71.827,-139.333,-118.756" "--fog=#b8dcf0,0.02")
for f in "$content"/Prefabs/Environment/*.json; do
    [ -f "$f" ] || continue
    name=$(basename "$f" .json)
    [[ $name =~ ^Environment(Pool|Ocean|River)(Easy|Normal|Hard)(6People)?[0-9]+$ ]] || continue
    zone=${BASH_REMATCH[1]} difficulty=${BASH_REMATCH[2]} six=${BASH_REMATCH[3]}
    water=$zone$difficulty
    [ "$zone" = River ] && water=$difficulty  # the river's water has the bare difficulty name
    if [ -n "$six" ]; then
        swimmer=-30,-1,2.9,-90 camera=-30.13,4.57,2.97,75,-90,0,85
    else
        swimmer=-30,-1,0,-90 camera=-27.35,1.57,1,31.215,-108.68,0,70
    fi
    shoot "Prefabs_Environment_${name}_race" 1 "Prefabs/Environment/$name" \
        --with "Prefabs/Water/$water" --with "Prefabs/Character/Character1@$swimmer" \
        "${sunny[@]}" "--camera=$camera"
    # From high behind the start, down the whole course.
    shoot "Prefabs_Environment_${name}_overview" 1 "Prefabs/Environment/$name" \
        --with "Prefabs/Water/$water" "${sunny[@]:0:3}" "--camera=40,60,40,20,-104,0,60"
done
exit $failed
