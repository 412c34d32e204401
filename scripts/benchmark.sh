#!/usr/bin/env bash
# Builds and runs the benchmark; it writes its figures to tools/benchmark-results.md.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/release"

"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZIRNA_BUILD_TESTS=OFF
cmake --build "$build" --target zirna_benchmark -j "$(nproc)"

cd "$root"
"$build/tools/zirna_benchmark" --results tools/benchmark-results.md \
    --preset "$root/resources/presets/Factory/FX/Radide.vantrel" "$@"

# The editor's figures, in their own section of the same file. The editor opens
# windows, so it runs on a virtual X display.
cmake --build "$build" --target zirna_editor_benchmark -j "$(nproc)"
xvfb-run -a "$build/tools/zirna_editor_benchmark" --results tools/benchmark-results.md
