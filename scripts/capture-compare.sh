#!/usr/bin/env bash
# Checks that the engine's output has not changed by a single bit: captures the raw
# output of every scenario of zirna_capture with the GCC build (eight-wide grain
# path on processors with AVX2) and with a clang build (four-wide grain path), and
# compares each byte for byte with a reference capture.
#
#   scripts/capture-compare.sh reference DIR   capture the reference into DIR/gcc and DIR/clang
#   scripts/capture-compare.sh compare DIR     capture again and compare with DIR
#
# Make the reference from the unchanged engine (e.g. a checkout of the commit before
# the change), then compare after every change. The captures take about 100 MB each
# and belong outside the repository. Builds go to build/release and build/clang.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
what=${1:?usage: capture-compare.sh reference|compare DIR}
dir=${2:?usage: capture-compare.sh reference|compare DIR}
jobs=${JOBS:-4}

build() { # folder, extra cmake options...
    local folder=$1; shift
    cmake -S "$root" -B "$root/build/$folder" -DCMAKE_BUILD_TYPE=Release -DZIRNA_BUILD_TESTS=OFF "$@" >/dev/null
    cmake --build "$root/build/$folder" --target zirna_capture -j "$jobs" >/dev/null
}

build release
build clang -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++

case $what in
    reference)
        for b in gcc clang; do rm -rf "$dir/$b"; done
        "$root/build/release/tools/zirna_capture" capture "$dir/gcc"
        "$root/build/clang/tools/zirna_capture" capture "$dir/clang"
        ;;
    compare)
        tmp=$(mktemp -d)
        trap 'rm -rf "$tmp"' EXIT
        "$root/build/release/tools/zirna_capture" capture "$tmp/gcc" >/dev/null
        "$root/build/clang/tools/zirna_capture" capture "$tmp/clang" >/dev/null
        failed=0
        for b in gcc clang; do
            count=0
            for f in "$dir/$b"/*.f32; do
                name=$(basename "$f")
                count=$((count + 1))
                if ! cmp -s "$f" "$tmp/$b/$name"; then
                    echo "DIFFERS ($b): $name"
                    failed=1
                fi
            done
            extra=$(comm -13 <(ls "$dir/$b") <(ls "$tmp/$b") | wc -l)
            [ "$extra" -eq 0 ] || { echo "$extra scenarios have no reference ($b)"; failed=1; }
            echo "$b: $count scenarios compared"
        done
        # Both wide paths must give the same output as each other as well.
        for f in "$tmp/gcc"/*.f32; do
            cmp -s "$f" "$tmp/clang/$(basename "$f")" || { echo "gcc and clang differ: $(basename "$f")"; failed=1; }
        done
        [ $failed -eq 0 ] && echo "identical" || { echo "OUTPUT CHANGED"; exit 1; }
        ;;
    *) echo "usage: capture-compare.sh reference|compare DIR"; exit 2 ;;
esac
