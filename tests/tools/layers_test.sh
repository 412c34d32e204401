#!/usr/bin/env bash
# Checks the layering of the source tree: every project include in a folder
# names a file of the same folder or of a folder lower in the list below, so no
# include runs upwards and no two folders include each other. Files in folders
# that the list does not name (tools/, tests/) may include anything.
#
#   layers_test.sh SOURCE_ROOT
set -u
root="${1:?source root}"
cd "$root" || exit 1

# Lowest first.
layers=(
    resources
    framework
    engine/simd
    engine/blocks
    engine/effects
    engine/modes
    engine/processor
    ui/images
    ui/dialogs
    ui/widgets
    ui/presets
    ui/panels
    ui/editor
    plugin
)

# Sets rank to the rank of the layer that holds a path, or -1.
rank_of() {
    local path="$1" i len=0
    rank=-1
    for i in "${!layers[@]}"; do
        case "$path" in
            "${layers[$i]}"/*)
                if [ "${#layers[$i]}" -gt "$len" ]; then rank=$i; len=${#layers[$i]}; fi ;;
        esac
    done
}

failed=0
checked=0
while IFS= read -r file; do
    rank_of "$file"; from=$rank
    [ "$from" -ge 0 ] || continue
    dir="${file%/*}"
    while IFS= read -r inc; do
        # An include is either root-relative or relative to the including file.
        if [ -f "$inc" ]; then
            target="$inc"
        elif [ -f "$dir/$inc" ]; then
            target="$dir/$inc"
            while [[ "$target" == *"/../"* ]]; do
                target="$(sed 's|[^/]*/\.\./||' <<<"$target")"
            done
        else
            continue   # a system or generated header
        fi
        rank_of "$target"; to=$rank
        checked=$((checked + 1))
        if [ "$to" -lt 0 ] || [ "$to" -gt "$from" ]; then
            echo "FAIL $file includes $target (${layers[$from]} may include only itself and lower layers)"
            failed=$((failed + 1))
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find resources framework engine ui plugin -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) | sort)

# Every source file in engine/ and ui/ sits in one of the named layers.
while IFS= read -r file; do
    rank_of "$file"
    if [ "$rank" -lt 0 ]; then
        echo "FAIL $file is in no layer"
        failed=$((failed + 1))
    fi
done < <(find engine ui -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' \))

echo "$checked includes checked, $failed wrong"
[ "$failed" -eq 0 ]
