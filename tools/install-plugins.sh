#!/usr/bin/env bash
# Copies the built VST3 and LV2 bundles to where Linux hosts look for a user's plug-ins:
# ~/.vst3 and ~/.lv2. Build first (cmake --build build).
set -euo pipefail
cd "$(dirname "$0")/.."
artefacts=build/QUILLBECK_artefacts/Release
for bundle in "$artefacts/VST3/QUILLBECK.vst3" "$artefacts/LV2/QUILLBECK.lv2"; do
    [[ -d "$bundle" ]] || { echo "missing $bundle: build first" >&2; exit 1; }
done
mkdir -p ~/.vst3 ~/.lv2
rm -rf ~/.vst3/QUILLBECK.vst3 ~/.lv2/QUILLBECK.lv2
cp -r "$artefacts/VST3/QUILLBECK.vst3" ~/.vst3/
cp -r "$artefacts/LV2/QUILLBECK.lv2" ~/.lv2/
echo "installed QUILLBECK.vst3 in ~/.vst3 and QUILLBECK.lv2 in ~/.lv2"
