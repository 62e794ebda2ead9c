#!/usr/bin/env bash
# Builds the Release stand-alone app (installing what is missing) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target QUILLBECK_Standalone
exec build/QUILLBECK_artefacts/Release/Standalone/QUILLBECK "$@"
