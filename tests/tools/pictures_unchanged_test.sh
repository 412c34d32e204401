#!/usr/bin/env bash
# The pictures of the editor stay as they were: renders every picture that
# "zirna_pictures --set editor" writes (each page and sub-mode, each size,
# expanded and collapsed, power on and off) and frames 0, 50 and 100 of every
# strip ("--set strips"), and compares each file's SHA-256 with the list
# committed beside this script (pictures.sha256). Prints each picture that
# differs, is missing or is new; exits non-zero if any does.
#
#   pictures_unchanged_test.sh ZIRNA_PICTURES [--update]
#
# Needs an X display (ctest runs it under xvfb-run, as every editor test).
# When the artwork or the editor's drawing changes on purpose, look at the new
# pictures, then write the list again from a release build:
#
#   xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
#       tests/tools/pictures_unchanged_test.sh build/release/tools/zirna_pictures --update
#
# and commit tests/tools/pictures.sha256 with the change.
set -u
tool="$1"
update="${2:-}"
list="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/pictures.sha256"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"

if ! "$tool" "$work/pictures" --set editor --set strips >/dev/null 2>"$work/err"; then
    echo "FAIL the picture tool: $(cat "$work/err")"
    exit 1
fi

(cd "$work/pictures" && sha256sum -- *.png | LC_ALL=C sort -k2) > "$work/now.sha256"

if [ "$update" = "--update" ]; then
    cp "$work/now.sha256" "$list"
    echo "wrote $(wc -l < "$list") sums to $list"
    exit 0
fi

if [ ! -f "$list" ]; then
    echo "FAIL no list of sums at $list (write it with --update)"
    exit 1
fi

failed=0
while read -r sum name; do
    expected="$(awk -v n="$name" '$2 == n { print $1 }' "$list")"
    if [ -z "$expected" ]; then
        echo "NEW     $name (not in the list)"; failed=$((failed + 1))
    elif [ "$expected" != "$sum" ]; then
        echo "CHANGED $name"; failed=$((failed + 1))
    fi
done < "$work/now.sha256"

while read -r _ name; do
    if ! awk -v n="$name" '$2 == n { found = 1 } END { exit ! found }' "$work/now.sha256"; then
        echo "MISSING $name"; failed=$((failed + 1))
    fi
done < "$list"

total="$(wc -l < "$work/now.sha256")"
if [ "$failed" -ne 0 ]; then
    echo "$failed of the pictures differ from $list; if the change is meant, see this script's header"
    exit 1
fi
echo "ok   $total pictures as listed"
