#!/usr/bin/env bash
# Builds the test suite with AddressSanitizer and UndefinedBehaviorSanitizer (leaks included) into
# build-sanitized/ (or $VELORIN_SANITIZED_DIR) and runs it. Assertions are on: it is a debug build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
dir=${VELORIN_SANITIZED_DIR:-build-sanitized}
jobs=$(nproc 2>/dev/null || echo 2)
# -O1: the programs the end-to-end tests start paint their art at start-up, which unoptimized takes
# tens of seconds.
flags="-O1 -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELORIN_BENCH=OFF -DVELORIN_TEST_TIMEOUT=600 \
      -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$dir" -j "$jobs"
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Leaks are checked in-process by every test but the end-to-end ones and those with a window: the programs
# the first start, and the second themselves, open SDL's video and sound, whose system libraries (unloaded
# before the report, so they cannot be named in a suppression) keep what they allocated. Memory errors are
# still caught there.
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1} \
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" -LE "e2e|window"
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:strict_string_checks=1} \
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" -L "e2e|window"
