#!/usr/bin/env bash
# Runs every fuzzer of a fuzzing build for a fixed time, starting from the
# seed corpus that zirna_fuzz_seeds writes. Fails on any crash or report.
# Usage: scripts/fuzz.sh BUILD_DIR [SECONDS]
set -euo pipefail

build="$(cd "$1" && pwd)"
seconds="${2:-60}"
corpus="$build/fuzz-corpus"
artifacts="$build/fuzz-artifacts"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"

rm -rf "$corpus" "$artifacts"
mkdir -p "$artifacts"
"$build/tests/zirna_fuzz_seeds" "$corpus"
# The module's own state, in each form a host may hand back, seeds its fuzzer.
mkdir -p "$corpus/vst3_state"
(cd "$work" && ZIRNA_STATE_SEEDS="$corpus/vst3_state" "$build/tests/zirna_fuzz_vst3_state" -runs=0 > "$work/vst3_state-seeds.log" 2>&1) \
    || { echo "writing the module's state seeds failed:"; tail -n 30 "$work/vst3_state-seeds.log"; exit 1; }

# Inputs the fuzzer once found to break the round trip are run first, every time.
cp "$(dirname "${BASH_SOURCE[0]}")/../tests/fuzz/regressions/vst3_state/"* "$corpus/vst3_state/"

status=0
pids=()
# All five run side by side for the same wall-clock time, whatever the number of
# cores: the stage costs the same minute on a small machine as on a large one, and
# each fuzzer gets its share of the cores. An input still has twenty seconds before
# it counts as a hang, far above the slowest seen (about 50 ms with two cores).
for target in host_state preset_file live_set_file mapping_file vst3_state; do
    mkdir -p "$corpus/$target"
    (
        cd "$work"
        "$build/tests/zirna_fuzz_$target" "$corpus/$target" \
            -max_total_time="$seconds" -timeout=20 -artifact_prefix="$artifacts/$target-" -rss_limit_mb=6144 -print_final_stats=1 \
            > "$work/$target.log" 2>&1
    ) &
    pids+=("$!")
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done

for target in host_state preset_file live_set_file mapping_file vst3_state; do
    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$target.log" | grep -o '[0-9]*$' || true)"
    echo "fuzz $target: ${runs:-?} executions"
    if grep -qE 'ERROR: (AddressSanitizer|libFuzzer|UndefinedBehaviorSanitizer)|runtime error:|deadly signal' "$work/$target.log"; then
        echo "fuzz $target found a problem (input kept in $artifacts):"
        tail -n 60 "$work/$target.log"
        status=1
    fi
done

exit "$status"
