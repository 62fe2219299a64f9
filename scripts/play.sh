#!/usr/bin/env bash
# Sets the machine up, builds and starts the game. Arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
exec "${VELORIN_BUILD_DIR:-build}/app/velorin" "$@"
