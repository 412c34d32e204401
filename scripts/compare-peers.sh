#!/usr/bin/env bash
# Measures Vantrel Zirna against its closest open-source peers, side by side in one
# process, with the comparison of the shared probe tools (compare.sh: 48 kHz, the
# cases and settings it defines), and prints a Markdown table: for each case the CPU
# share of ours and of the peer (medians) and the ratio ours/peer as the median of
# the pairs, with its spread (quartiles and extremes of the per-pair ratios).
#
#   scripts/compare-peers.sh BUNDLE.vst3 [PAIRS] [SECONDS] [BLOCK] [CASE ...]
#
# PAIRS (default 20) pairs of runs, A B A B ..., of SECONDS (default 5) each, in BLOCK
# (default 64) sample blocks. Needs the probe's sources (ZIRNA_PROBE_DIR, or
# ../shared/tools/probe beside the repository; it is built into build/probe) and the
# peers (calf-plugins, dragonfly-reverb-lv2). Runs pinned to one CPU (ZIRNA_CPU,
# default the last one) when taskset is there.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bundle=${1:?usage: compare-peers.sh BUNDLE.vst3 [PAIRS] [SECONDS] [BLOCK] [CASE ...]}
pairs=${2:-20}
seconds=${3:-5}
block=${4:-64}
shift $(( $# < 4 ? $# : 4 ))

probe_dir=${ZIRNA_PROBE_DIR:-$root/../shared/tools/probe}
if [ ! -f "$probe_dir/compare.sh" ]; then
    echo "compare-peers.sh: the probe's sources are not at $probe_dir (set ZIRNA_PROBE_DIR)" >&2
    exit 2
fi

probe_build="$root/build/probe"
probe="$probe_build/probe_artefacts/Release/probe"
if [ ! -x "$probe" ]; then
    echo "Building the probe into $probe_build ..." >&2
    { cmake -S "$probe_dir" -B "$probe_build" -DCMAKE_BUILD_TYPE=Release &&
      cmake --build "$probe_build" -j "${JOBS:-4}"; } > "$root/build/probe-build.log" 2>&1 ||
        { echo "compare-peers.sh: the probe did not build (see build/probe-build.log)" >&2; exit 1; }
fi

# compare.sh prints only the median ratio of each case; a stand-in for the probe keeps
# every run's full output, from which the per-pair ratios are read.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/probe" <<EOF
#!/usr/bin/env bash
n=\$(ls "$work"/run-*.log 2>/dev/null | wc -l)
"$probe" "\$@" 2>&1 | tee "$work/run-\$(printf '%03d' "\$n").log"
EOF
chmod +x "$work/probe"

pin=()
if command -v taskset >/dev/null; then
    pin=(taskset -c "${ZIRNA_CPU:-$(( $(nproc) - 1 ))}")
fi

"${pin[@]}" env PROBE="$work/probe" bash "$probe_dir/compare.sh" "$bundle" "$block" "$seconds" "$pairs" "$@" > "$work/summary.txt"

peer_of() {
    case $1 in
        wowflutter) echo "Calf Tape Simulator" ;;
        chorus) echo "Calf Multi Chorus" ;;
        phaser) echo "Calf Phaser" ;;
        flanger) echo "Calf Flanger" ;;
        tape|granular64) echo "Calf Vintage Delay" ;;
        matrix|shimmer) echo "Dragonfly Hall" ;;
        chain) echo "the four in series" ;;
        *) echo "?" ;;
    esac
}

echo "| case | peer | ours % | peer % | ratio ours/peer (median of pairs) | quartiles | extremes |"
echo "|---|---|---|---|---|---|---|"

i=0
while read -r label rest; do
    log="$work/run-$(printf '%03d' "$i").log"
    i=$((i + 1))

    if grep -q failed <<<"$rest" || [ ! -f "$log" ]; then
        echo "| $label | $(peer_of "$label") | failed | | | | |"
        continue
    fi

    ours=$(awk '{ print $2 }' <<<"$rest")
    peer=$(awk '{ print $5 }' <<<"$rest")
    ratio=$(awk '{ print $8 }' <<<"$rest")
    spread=$(grep '^CPU ratio A/B per pair:' "$log" | sed 's/.*pair: //' | tr ' ' '\n' | grep . | sort -g |
             awk '{ v[NR] = $1 } END { n = NR; q1 = v[int((n + 3) / 4)]; q3 = v[int((3 * n + 1) / 4)];
                                      printf "%.3f-%.3f | %.3f-%.3f", q1, q3, v[1], v[n] }')
    echo "| $label | $(peer_of "$label") | $ours | $peer | $ratio | $spread |"
done < "$work/summary.txt"
