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

# Width x height of a PNG file, from its header.
png_size() {
    local b=($(od -An -tu1 -j16 -N8 "$1"))
    echo "$(( (b[0] << 24) + (b[1] << 16) + (b[2] << 8) + b[3] ))x$(( (b[4] << 24) + (b[5] << 16) + (b[6] << 8) + b[7] ))"
}

# The editor set draws the real editor without a window (a few seconds).
if "$tool" "$work/editor" --set editor >/dev/null 2>"$work/err" \
   && [ "$(ls "$work/editor"/editor_*.png | wc -l)" -eq 24 ]; then
    sizes_ok=1
    for expected in editor_delay_granular_large.png:540x777 editor_delay_tape_small.png:420x604 \
                    editor_delay_tape_medium_expanded.png:480x784 editor_delay_tape_large_expanded_power_off.png:540x882; do
        file="${expected%%:*}"; size="${expected##*:}"
        if [ "$(png_size "$work/editor/$file")" != "$size" ]; then
            echo "FAIL editor: $file is $(png_size "$work/editor/$file"), not $size"; sizes_ok=0
        fi
    done
    if [ "$sizes_ok" -eq 1 ]; then
        echo "ok   editor: 24 pictures at the editor's sizes"; passed=$((passed + 1))
    else
        failed=$((failed + 1))
    fi
else
    echo "FAIL editor: $(cat "$work/err"; ls "$work/editor" 2>/dev/null | wc -l) files"; failed=$((failed + 1))
fi

# The dialogs set opens the editor's alerts inside it, at every size. It needs a
# display: without one it says so in one line and writes nothing.
if [ -z "${DISPLAY:-}" ]; then
    expect_failure "dialogs without a display" "$work/dialogs" --set dialogs
    if grep -q "needs an X display" "$work/err" && [ ! -e "$work/dialogs" ]; then
        echo "skip dialogs: no display"
    else
        echo "FAIL dialogs without a display: $(cat "$work/err")"; failed=$((failed + 1))
    fi
elif "$tool" "$work/dialogs" --set dialogs >/dev/null 2>"$work/err" \
   && [ "$(ls "$work/dialogs"/dialog_*.png | wc -l)" -eq 15 ] \
   && [ "$(png_size "$work/dialogs/dialog_new_preset_small.png")" = "420x604" ]; then
    echo "ok   dialogs: 15 pictures"; passed=$((passed + 1))
else
    echo "FAIL dialogs: $(cat "$work/err"; ls "$work/dialogs" 2>/dev/null | wc -l) files"; failed=$((failed + 1))
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
