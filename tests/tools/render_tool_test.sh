#!/usr/bin/env bash
# Drives zirna_render as a user would: bad input gets one line on stderr, a
# non-zero exit and no output file; good input writes a WAV of the right length.
set -u
tool="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
passed=0; failed=0

expect_failure() {
    local name="$1"; shift
    rm -f "$work/out.wav"
    if "$tool" "$@" 2>"$work/err" >/dev/null; then
        echo "FAIL $name: exit status 0"; failed=$((failed + 1)); return
    fi
    if [ -e "$work/out.wav" ] || ls "$work"/*.part >/dev/null 2>&1; then
        echo "FAIL $name: left an output file"; failed=$((failed + 1)); return
    fi
    if [ "$(wc -l < "$work/err")" -ne 1 ]; then
        echo "FAIL $name: error is not one line: $(cat "$work/err")"; failed=$((failed + 1)); return
    fi
    echo "ok   $name: $(cat "$work/err")"; passed=$((passed + 1))
}

expect_success() {
    local name="$1"; shift
    rm -f "$work/out.wav"
    if ! "$tool" "$@" >/dev/null 2>"$work/err" || [ ! -s "$work/out.wav" ]; then
        echo "FAIL $name: $(cat "$work/err")"; failed=$((failed + 1)); return
    fi
    echo "ok   $name"; passed=$((passed + 1))
}

printf 'not audio' > "$work/junk.wav"

expect_failure "no output"              --block 64
expect_failure "missing input"          --input "$work/none.wav" --output "$work/out.wav"
expect_failure "unreadable input"       --input "$work/junk.wav" --output "$work/out.wav"
expect_failure "unknown parameter"      --output "$work/out.wav" paramNoSuchThing=3
expect_failure "value out of range"     --output "$work/out.wav" paramMix=150
expect_failure "value not a number"     --output "$work/out.wav" paramMix=loud
expect_failure "value not finite"       --output "$work/out.wav" paramMix=nan
expect_failure "unknown option"         --output "$work/out.wav" --loudness 3
expect_failure "bad block size"         --output "$work/out.wav" --block 0
expect_failure "bad rate"               --output "$work/out.wav" --rate 8000
expect_failure "missing preset"         --output "$work/out.wav" --preset "$work/none.vantrel"

expect_success "demo render"            --output "$work/out.wav" --rate 44100 --block 256 paramMix=40
cp "$work/out.wav" "$work/demo.wav"
expect_success "file render"            --input "$work/demo.wav" --output "$work/out.wav" --block 1000

if [ -s "$work/out.wav" ] && [ "$(stat -c %s "$work/out.wav")" -eq "$(stat -c %s "$work/demo.wav")" ]; then
    echo "ok   file render keeps the length"; passed=$((passed + 1))
else
    echo "FAIL file render changed the length"; failed=$((failed + 1))
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
