#!/usr/bin/env bash
# Lays out the mission map's layouts from the descriptions beside this script and saves them into
# assets/Shuffles/ with the game's own tool: `assets/Shuffles/src/make.sh [BUILD_DIR]`. Each layout's seed
# draws the places its description leaves open, so running it again gives the same files.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
tool=${1:-$root/build}/app/velorin-tool
seeds=(7 12 5 31 18 44)
for gen in "${!seeds[@]}"; do
  "$tool" --root "$root" shuffle-save "$here/layout_$gen.json" --gen "$gen" --seed "${seeds[$gen]}"
done
