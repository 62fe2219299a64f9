#!/usr/bin/env bash
# Fails when a source file includes a project header from a layer above its own.
# Layers, lowest first: engine <- server <- platform <- framework <- game <- content <- app.
# tests/, bench/ and fuzz/ stand above everything and may include any layer.
set -euo pipefail
cd "$(dirname "$0")/.."

layers="engine server platform framework game content app"
dirs=()
for l in $layers; do [ -d "$l" ] && dirs+=("$l"); done

# "file:line:#include "folder/..." for every quoted include of a folder, then ranked by awk.
grep -rnoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "${dirs[@]}" \
    --include='*.h' --include='*.cpp' --include='*.hpp' --include='*.inl' |
awk -v layers="$layers" '
    BEGIN { n = split(layers, order, " "); for (i = 1; i <= n; ++i) rank[order[i]] = i }
    {
        split($0, part, ":")
        file = part[1]; line = part[2]
        own = file; sub(/\/.*/, "", own)
        target = $0; sub(/.*"/, "", target); sub(/\/$/, "", target)
        if ((target in rank) && rank[target] > rank[own]) {
            printf "%s:%s: %s includes %s, a layer above it\n", file, line, own, target > "/dev/stderr"
            bad = 1
        }
    }
    END {
        if (bad) {
            print "Layer check failed: a file includes a layer above its own (order: " layers ")." > "/dev/stderr"
            exit 1
        }
        print "Layer check passed."
    }'
