#!/usr/bin/env bash
# Builds the Release tree (installing what is missing) and the Debian package
# build/quillbeck_<version>_amd64.deb, which installs the app, the desktop entry and icons, and
# the VST3 and LV2 plug-ins under /usr:   sudo dpkg -i build/quillbeck_*_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target QUILLBECK_Standalone QUILLBECK_VST3 QUILLBECK_LV2 quillbeck_package_documents
(cd build && cpack -G DEB)
ls build/quillbeck_*_amd64.deb
