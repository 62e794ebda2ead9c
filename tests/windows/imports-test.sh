#!/usr/bin/env bash
# The programs built for Windows import Windows' own DLLs only: the C and C++ runtimes,
# winpthreads and every library are linked in, so the app and the plug-in run on a bare Windows.
#
#   imports-test.sh <objdump> <file>...
set -euo pipefail
objdump=$1
shift
# Windows' own (msvcrt.dll ships with every Windows since XP).
system_dlls=" advapi32.dll comdlg32.dll dxgi.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll "
system_dlls+=" shell32.dll shlwapi.dll user32.dll version.dll wininet.dll winmm.dll ws2_32.dll wsock32.dll "
status=0
for file in "$@"; do
    imports=$("$objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
    [[ -n $imports ]] || { echo "FAIL: $file: no import table read"; status=1; continue; }
    for dll in $imports; do
        [[ $system_dlls == *" $dll "* ]] || { echo "FAIL: $file imports $dll, which Windows does not have"; status=1; }
    done
    echo "$(basename "$file"): $(echo $imports)"
done
exit $status
