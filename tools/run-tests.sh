#!/usr/bin/env bash
# Builds everything (installing what is missing) and runs every test: the Release build with the
# plug-in formats, unit and real-reader tests, the real-time safety tests, a ThreadSanitizer
# build of the concurrency stress test, and the unit tests built by Clang. Our own code must build
# without a warning under both compilers. One ctest run reports them all; a second reports the
# Windows build's (cross-built with MinGW-w64 and run under Wine: tools/make-windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

jobs=$(nproc)

# The Windows build's tools and libraries (apt, configure scripts, much of it one process at a
# time) are made beside the Linux builds, at a lower priority; the Windows build itself waits for them.
mkdir -p build-windows
nice -n 10 bash tools/make-windows.sh --libraries-only > build-windows/libraries.log 2>&1 &
windows_libraries=$!

# Let ccache reuse objects between checkouts in different folders (CI clones afresh each time).
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLBECK_SANITIZER=thread \
      -DQUILLBECK_BUILD_BENCHMARKS=OFF
cmake --build build-tsan --target quillbeck_stress_test -j "$jobs"

CC=clang CXX=clang++ cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLBECK_PLUGIN_FORMATS=Standalone \
      -DQUILLBECK_BUILD_BENCHMARKS=OFF -DQUILLBECK_WARNINGS_AS_ERRORS=ON
cmake --build build-clang -j "$jobs" \
      --target quillbeck_tests quillbeck_widget_tests quillbeck_editor_tests quillbeck_realtime_tests

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLBECK_TSAN_BUILD_DIR="$PWD/build-tsan" \
      -DQUILLBECK_CLANG_BUILD_DIR="$PWD/build-clang" -DQUILLBECK_WARNINGS_AS_ERRORS=ON \
      -DQUILLBECK_BUILD_TESTS=ON -DQUILLBECK_BUILD_BENCHMARKS=ON # after run-app.sh left them out
cmake --build build -j "$jobs"

wait $windows_libraries || { cat build-windows/libraries.log; echo "the Windows libraries did not build" >&2; exit 1; }
bash tools/make-windows.sh "$PWD/build-windows" -DQUILLBECK_BUILD_TESTS=ON \
     -DQUILLBECK_LINUX_APP="$PWD/build/QUILLBECK_artefacts/Release/Standalone/QUILLBECK"

# ThreadSanitizer cannot map its shadow memory with the full address-space randomisation that
# current kernels use; run the tests without it.
status=0
setarch "$(uname -m)" -R ctest --test-dir build --output-on-failure -j "$jobs" || status=1
echo "== the Windows build's tests, under Wine"
bash tools/windows-tests.sh build-windows --output-on-failure -j "$jobs" || status=1
exit $status
