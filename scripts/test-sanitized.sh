#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ (or
# $VELORIN_BUILD_DIR) and runs every test there. Any report fails the test that caused it.
set -euo pipefail
cd "$(dirname "$0")/.."
export VELORIN_BUILD_DIR=${VELORIN_BUILD_DIR:-build-asan}
sanitize="-fsanitize=address,undefined"
scripts/build.sh -DVELORIN_BENCH=OFF \
    "-DCMAKE_CXX_FLAGS=$sanitize -fno-omit-frame-pointer -fno-sanitize-recover=undefined" \
    "-DCMAKE_EXE_LINKER_FLAGS=$sanitize"
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir "$VELORIN_BUILD_DIR" --output-on-failure -j "$jobs"
