#!/usr/bin/env bash
# Renders the README's pictures with the desktop build under SDL's offscreen driver: the camp at work,
# the open craft list, a loot panel, the first lesson's tips (its pop-up also in Russian) and every other
# panel named in the shot list below, in portrait and landscape, the later levels (scene1, scene2), and the
# loader on its way into the first level. Each level picture is set up by a runner script in
# scripts/screenshots/ (the camera drag that brings its subject into view differs per screen), after a
# headless setup script where one exists. The seasonal shot is the camp on Christmas Eve, in its New
# Year dress; every other shot is taken on a day outside any season, so that no picture depends on the
# day it was taken.
#
#     scripts/screenshots.sh [GAME [SHOT...]]     only the SHOTs named (e.g. settings-panel loading)
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/railhaven}
only=("${@:2}")
wanted() { [[ ${#only[@]} -eq 0 ]] || [[ " ${only[*]} " == *" $1 "* ]]; }
out=docs/screenshots
for size in 540x960 1280x720; do
    # One shot per line keeps additions apart.
    shots=(
        camp
        craft
        loot
        skills-panel
        gate-price
        train-panel
        upload-dialog
        level-complete
        tutorial-popup
        tutorial-popup-ru
        tutorial-craft-tip
        tutorial-object-tip
        settings-panel
        rating-prompt
        seasonal
        scene1
        scene2
        checkpoint-panel
        zombie
        expedition-panel
        airdrop-crate
        golden-drop
        fresh-camp
        yard-level-1
        yard-level-5
        yard-level-10
        construction
        opening
        assembly
        built-popup
        tools
        yards
    )
    for shot in "${shots[@]}"; do
        wanted "$shot" || continue
        script=scripts/screenshots/$shot.txt
        scene=Scene_0
        # sceneN is the level Scene_N as it starts.
        [[ $shot =~ ^scene([0-9]+)$ ]] && scene=Scene_${BASH_REMATCH[1]}
        [[ -f scripts/screenshots/$shot-$size.txt ]] && script=scripts/screenshots/$shot-$size.txt
        options=(--date 2026-03-01)
        [[ $shot == seasonal ]] && options=(--date 2026-12-24)
        data=$(mktemp -d)
        # A camp that takes long to grow is grown first by the headless runner, at full speed, and the
        # picture is taken of its save.
        if [[ -f scripts/screenshots/$shot-setup.txt ]]; then
            "$(dirname "$game")/railhaven-headless" --scene "$scene" --data-dir "$data" \
                --script "scripts/screenshots/$shot-setup.txt" >/dev/null
        fi
        SDL_VIDEODRIVER=offscreen "$game" --scene "$scene" "${options[@]}" --data-dir "$data" --script "$script" \
            --size "$size" --screenshot "$out/$shot-$size.png" --frames 5 >/dev/null
        rm -rf "$data"
    done
    # The loader a few frames into the first level's load, its bar part way.
    wanted loading || continue
    data=$(mktemp -d)
    SDL_VIDEODRIVER=offscreen "$game" --data-dir "$data" --size "$size" \
        --screenshot "$out/loading-$size.png" --frames 2 >/dev/null
    rm -rf "$data"
done
ls -l "$out"
