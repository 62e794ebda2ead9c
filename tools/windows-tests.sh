#!/usr/bin/env bash
# Runs the Windows build's tests under Wine on a virtual display (Wine passes messages between
# threads only with one): ctest of the Windows build folder, with ctest's own arguments.
#
#   bash tools/windows-tests.sh [build folder] [ctest arguments...]   (default: build-windows)
#
# Debian's wineserver ends as soon as its last program does, and the server and the programs
# Wine starts beside the first program of a prefix (services, the desktop) keep that program's
# standard error. Started anew between the unit tests, two starting at once now and then ended
# one of them at once without a word, and a test that had started them kept its ctest slot until
# they ended, minutes later. So the unit tests' prefix gets one server and its programs, started
# here with their output going nowhere and kept up through the run.
set -euo pipefail

build=build-windows
if (($#)) && [[ $1 != -* ]]; then
    build=$1
    shift
fi
build=$(cd "$build" && pwd)
[[ -f $build/CTestTestfile.cmake ]] || { echo "no tests in $build: build the Windows tree with its tests first" >&2; exit 1; }

run() {
    export WINEPREFIX=$build/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    mkdir -p "$WINEPREFIX" # (Wine makes a prefix in an empty folder)
    wineserver --kill > /dev/null 2>&1 || true # one left by a run that was stopped
    # Ends by itself a minute after its last program, should this script be killed.
    wineserver --persistent=60 < /dev/null > /dev/null 2>&1
    trap 'WINEPREFIX=$build/wine-prefix wineserver --kill 2> /dev/null || true' EXIT
    timeout 300 wine wineboot < /dev/null > /dev/null 2>&1 \
        || { echo "Wine did not start in $WINEPREFIX (wineboot failed): remove the folder and run this again" >&2; exit 1; }
    unset WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
    ctest --test-dir "$build" "$@"
}

if [[ ${1:-} == --on-this-display ]]; then
    shift
    run "$@"
else
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$0" "$build" --on-this-display "$@"
fi
