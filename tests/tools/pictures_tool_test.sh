#!/usr/bin/env bash
# Drives zirna_pictures as a user would: bad arguments get one line on stderr
# and a non-zero exit; a picture set writes one PNG per picture.
set -u
tool="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
passed=0; failed=0

expect_failure() {
    local name="$1"; shift
    if "$tool" "$@" 2>"$work/err" >/dev/null; then
        echo "FAIL $name: exit status 0"; failed=$((failed + 1)); return
    fi
    if [ "$(wc -l < "$work/err")" -ne 1 ]; then
        echo "FAIL $name: error is not one line: $(cat "$work/err")"; failed=$((failed + 1)); return
    fi
    echo "ok   $name: $(cat "$work/err")"; passed=$((passed + 1))
}

expect_failure "no output folder"
expect_failure "unknown set"        "$work/out" --set everything
expect_failure "set without name"   "$work/out" --set
expect_failure "missing source"     "$work/out" --source "$work/none"
expect_failure "two output folders" "$work/out" "$work/other"

if "$tool" "$work/buttons" --set buttons >/dev/null 2>"$work/err" \
   && [ "$(ls "$work/buttons"/*.png | wc -l)" -eq 43 ] && [ -s "$work/buttons/background.png" ]; then
    echo "ok   buttons: 43 pictures"; passed=$((passed + 1))
else
    echo "FAIL buttons: $(cat "$work/err"; ls "$work/buttons" 2>/dev/null | wc -l) files"; failed=$((failed + 1))
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
