#!/usr/bin/env bash
# The Windows installer under Wine, silently (/S), as a user or an administrator's script runs it:
# the app and the guide in Program Files with a Start menu entry and an uninstaller, the VST3
# bundle in Common Files\VST3, an entry in Windows' list of programs; the installed app runs and
# finds its guide. Uninstalling (/S) leaves drive C: as it was before, except a file the user put
# in the chosen folder, which stays with its folder.
#
#   installer-test.sh <setup.exe> <QUILLBECK.exe built> <VST3 bundle built> <work folder>
set -euo pipefail
setup=$1 app=$2 bundle=$3 work=$4
source "$(dirname "$0")/wine-support.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "--- $*"; }

wine_prefix_for_test "$work/prefix"
drive=$WINEPREFIX/drive_c
# What is on drive C: apart from Wine's and Windows' own scratch places.
files_on_c() { (cd "$drive" && find . -path ./windows -prune -o -path './users/*/Temp' -prune -o -print | sort); }
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\QUILLBECK'

for case in default chosen; do
    step "install ($case folder)"
    before=$(files_on_c)
    if [[ $case == default ]]; then
        folder="$drive/Program Files/QUILLBECK"
        timeout 300 wine "$setup" /S
    else
        # A folder of the user's, with a space and letters beyond ASCII, holding a file of theirs.
        folder="$drive/Musik/Klänge und Töne"
        mkdir -p "$folder"
        echo "my notes" > "$folder/notes.txt"
        before=$(files_on_c)
        # /D= must be the last word and unquoted, as cmd passes it (wine would quote it).
        timeout 300 wine cmd /c "$(windows_path "$setup") /S /D=C:\\Musik\\Klänge und Töne"
    fi
    timeout 120 wineserver --wait

    cmp "$folder/QUILLBECK.exe" "$app" || fail "the installed app is not the built one"
    [[ -s "$folder/LICENSE.txt" ]] || fail "no licence"
    [[ -s "$folder/guide/guide.html" ]] || fail "no guide"
    pictures=$(find "$folder/guide/pictures" -name '*.png' | wc -l)
    ((pictures > 5)) || fail "the guide's pictures are missing ($pictures)"
    grep -q 'src="pictures/' "$folder/guide/guide.html" || fail "the guide shows no pictures"
    vst3="$drive/Program Files/Common Files/VST3/QUILLBECK.vst3"
    cmp "$vst3/Contents/x86_64-win/QUILLBECK.vst3" "$bundle/Contents/x86_64-win/QUILLBECK.vst3" \
        || fail "the installed VST3 is not the built one"
    [[ -f "$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/QUILLBECK.lnk" ]] || fail "no Start menu entry"
    [[ -f "$folder/Uninstall QUILLBECK.exe" ]] || fail "no uninstaller"
    timeout 60 wine reg query "$uninstall_key" /v DisplayVersion | grep -q "1\.2\.0" || fail "not in the list of programs"

    # The installed app answers and names the guide it was installed with.
    help=$(timeout 120 wine "$folder/QUILLBECK.exe" --help | tr -d '\r')
    guide=$(windows_path "$folder/guide/guide.html")
    grep -qF "user guide ($guide, F1 in the app)" <<< "$help" || fail "the app names another guide: $help"

    step "uninstall ($case folder)"
    timeout 300 wine "$folder/Uninstall QUILLBECK.exe" /S
    timeout 120 wineserver --wait
    # NSIS runs the uninstaller from a copy in the temporary folder, which it ends before returning.
    for _ in $(seq 1 50); do [[ ! -e "$folder/Uninstall QUILLBECK.exe" ]] && break; sleep 0.2; done
    timeout 120 wineserver --wait
    after=$(files_on_c)
    if [[ "$after" != "$before" ]]; then
        diff <(echo "$before") <(echo "$after") >&2 || true
        fail "uninstalling left drive C: otherwise than before installing"
    fi
    timeout 60 wine reg query "$uninstall_key" > /dev/null 2>&1 && fail "still in the list of programs"
    if [[ $case == chosen ]]; then
        [[ "$(cat "$folder/notes.txt")" == "my notes" ]] || fail "the user's file in the chosen folder is gone"
    fi
    echo "ok: $case folder"
done
echo "PASS"
