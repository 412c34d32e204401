#!/usr/bin/env bash
# Installs what is missing, builds the plug-in, installs it into ~/.vst3 with the
# factory presets and the user manual, and renders the demo signal through the
# initial preset.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/release"
jobs="$(nproc)"

"$root/scripts/deps.sh"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZIRNA_BUILD_TESTS=OFF
cmake --build "$build" --target VantrelZirna_VST3 zirna_manual -j "$jobs"

bundle="$build/plugin/VantrelZirna_artefacts/Release/VST3/Vantrel Zirna.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Vantrel Zirna.vst3"
cp -r "$bundle" "$HOME/.vst3/"
echo "Installed: $HOME/.vst3/Vantrel Zirna.vst3"

data_home="${XDG_DATA_HOME:-$HOME/.local/share}"
presets="$data_home/Vantrel/Vantrel Zirna/Presets"
if [ -d "$root/resources/presets" ]; then
    mkdir -p "$presets"
    cp -r "$root/resources/presets/." "$presets/"
    echo "Factory presets: $presets/Factory"
fi

"$root/scripts/install-manual.sh" "$build/docs/manual/Vantrel Zirna Manual.pdf"

if [ -f "$root/tools/CMakeLists.txt" ] && grep -q zirna_render "$root/tools/CMakeLists.txt"; then
    cmake --build "$build" --target zirna_render -j "$jobs"
    out="$root/build/demo-render.wav"
    "$build/tools/zirna_render" --preset "$presets/Factory/FX/Radide.vantrel" --output "$out"
    echo "Demo render: $out"
fi
