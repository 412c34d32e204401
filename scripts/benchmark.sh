#!/usr/bin/env bash
# Builds and runs the benchmark; it writes its figures to tools/benchmark-results.md.
# Then, where the probe's sources are at hand (ZIRNA_PROBE_DIR, or ../shared/tools/probe
# beside the repository), it measures the plug-in against its closest open-source peers
# (scripts/compare-peers.sh) and adds the ratios, with their spread, to the results.
# The peers (calf-plugins, dragonfly-reverb-lv2) are installed here, for measuring only;
# ZIRNA_PEERS=0 leaves the comparison out.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/release"
results="$root/tools/benchmark-results.md"
jobs="$(nproc)"

"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZIRNA_BUILD_TESTS=OFF
cmake --build "$build" --target zirna_benchmark VantrelZirna_VST3 -j "$jobs"

cd "$root"
"$build/tools/zirna_benchmark" --results "$results" \
    --preset "$root/resources/presets/Factory/FX/Radide.vantrel" "$@"

# The editor's figures, in their own section of the same file. The editor opens
# windows, so it runs on a virtual X display.
cmake --build "$build" --target zirna_editor_benchmark -j "$jobs"
xvfb-run -a "$build/tools/zirna_editor_benchmark" --results "$results"

probe_dir=${ZIRNA_PROBE_DIR:-$root/../shared/tools/probe}

if [ "${ZIRNA_PEERS:-1}" = "0" ]; then
    exit 0
fi

if [ ! -f "$probe_dir/compare.sh" ]; then
    echo "No peer comparison: the probe's sources are not at $probe_dir (set ZIRNA_PROBE_DIR)."
    exit 0
fi

# The peers are measuring tools, not build dependencies: only this script installs them.
"$root/scripts/deps.sh" calf-plugins dragonfly-reverb-lv2

pairs=${ZIRNA_PEER_PAIRS:-20}
bundle="$build/plugin/VantrelZirna_artefacts/Release/VST3/Vantrel Zirna.vst3"
table=$(ZIRNA_PROBE_DIR="$probe_dir" "$root/scripts/compare-peers.sh" "$bundle" "$pairs" 5 64)

{
    echo
    echo "## Against the open-source peers"
    echo
    echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on a machine of $(getconf _NPROCESSORS_ONLN) logical CPUs (load average $(cut -d' ' -f1-3 /proc/loadavg)),"
    echo "side by side in one process with the probe's compare.sh: 48 kHz, 64-sample blocks,"
    echo "$pairs pairs of 5 s runs (ours and the peer alternating), one CPU. CPU shares are"
    echo "medians over the pairs; the ratio is the median of the per-pair ratios, with their"
    echo "quartiles and extremes. Ours: that mode alone at 50 %, as compare.sh sets it."
    echo
    echo "$table"
} >> "$results"

echo "$table"
