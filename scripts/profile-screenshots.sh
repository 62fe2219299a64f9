#!/usr/bin/env bash
# Takes the pictures docs/screenshots/profile-<popup>-<en|de>.png: the built game in a 540 x 960 window
# (under xvfb-run when there is no display) opens each profile and settings popup over a run, in English
# and in German, by script, on a data folder of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
game="$(pwd)/${VELORIN_BUILD_DIR:-build}/app/velorin"
out="$(pwd)/docs/screenshots"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
run=()
if [ -z "${DISPLAY:-}" ]; then run=(xvfb-run -a); fi
for lang in en de; do
  {
    printf 'wait 4\ntap PlayButton\nwait 3\n'
    if [ "$lang" = de ]; then
      printf 'open Languages\nwait 1.5\ntap-text Deutsch\nwait 0.5\npress Escape\nrelease Escape\nwait 1.5\n'
    fi
    for popup in Player Nickname Avatars Languages Pause Settings DeleteProfile; do
      name=$(echo "$popup" | sed 's/\([a-z]\)\([A-Z]\)/\1-\2/g' | tr 'A-Z' 'a-z')
      printf 'open %s\nwait 2.5\nscreenshot %s\npress Escape\nrelease Escape\nwait 1.5\n' \
        "$popup" "$out/profile-$name-$lang.png"
    done
  } > "$work/$lang.txt"
  "${run[@]}" "$game" --window-size 540x960 --seed 3 --data-dir "$work/data-$lang" --script "$work/$lang.txt" \
    > "$work/$lang.log" 2>&1 || { cat "$work/$lang.log"; exit 1; }
done
echo "pictures in $out"
