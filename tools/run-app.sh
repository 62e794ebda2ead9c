#!/usr/bin/env bash
# Builds the Release stand-alone app (installing what is missing) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh app
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
# A first configure leaves the tests out (their packages are not installed); a build folder the
# test command made keeps them.
tests=()
[[ -f build/CMakeCache.txt ]] || tests=(-DQUILLBECK_BUILD_TESTS=OFF -DQUILLBECK_BUILD_BENCHMARKS=OFF)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "${tests[@]}"
cmake --build build --target QUILLBECK_Standalone
exec build/QUILLBECK_artefacts/Release/Standalone/QUILLBECK "$@"
