#!/usr/bin/env bash
# The panel's keyboard shortcuts in the real window, each shown to have happened: M and R light
# MONITOR and RECORD and R again keeps a take; Up records the next take at C#2 (its kept file's
# rate) and Down the one after at C-2 again; Right, Right, Shift+Right move the start point 258 bytes, which the files saved with
# Ctrl+S and Ctrl+Shift+S (through the real dialog) are shorter by; Space plays and stops; Delete
# clears the take (the sample view closes); Tab gives the letters to the take; F1 opens the
# installed guide. Every wait is bounded.
#
#   shortcuts-e2e.sh <app binary> <work folder> <screenshot folder> <panel-layout.sh>
set -euo pipefail
source "$(dirname "$0")/../support/private-shm.sh"
source "$(dirname "$0")/../support/stop-processes.sh"

app=$1 work=$2 shots=$3
source "$4"
export JACK_DEFAULT_SERVER="quillbeck-shortcuts-e2e"
source "$(dirname "$0")/app-driver.sh"

# The app as installed: the program in a prefix with the guide beside it, and an xdg-open (the
# desktop's viewer) that only notes what it was asked to open.
prefix="$work/prefix"
mkdir -p "$prefix/bin" "$prefix/share/doc/quillbeck" "$work/fake-bin"
cp "$app" "$prefix/bin/quillbeck"
cp "$(dirname "$0")/../../docs/guide.md" "$prefix/share/doc/quillbeck/guide.md"
app="$prefix/bin/quillbeck"
printf '#!/bin/sh\necho "$@" >> "%s"\n' "$work/opened.txt" > "$work/fake-bin/xdg-open"
chmod +x "$work/fake-bin/xdg-open"
export PATH="$work/fake-bin:$PATH"

start_audio_and_display
start_app keys
connect_sine
# Without a window manager nothing gives the window the keyboard, nor gives it back when a dialog
# closes: a click on the panel's scope does (as a user clicks a window), and the keys then go to
# the panel.
focus_panel() { panel_origin; xdotool mousemove $((px + 300)) $((py + 75)) click 1; sleep 0.3; }
focus_panel
key() { xdotool key "$@"; sleep 0.3; }

# The IFF file's BODY length and samplesPerSec.
iff_fields() {
    python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
at = data.index(b"BODY")
vhdr = data.index(b"VHDR") + 8
print(struct.unpack(">I", data[at + 4:at + 8])[0], struct.unpack(">H", data[vhdr + 12:vhdr + 14])[0])
PY
}

step "M: MONITOR"
key m
expect_pixel 01-monitor $(at monitor 2 2) 639fab "M did not light MONITOR"

step "R, R: a take"
key r
expect_pixel 02-recording $(at record 2 2) bb2200 "R did not light RECORD"
sleep 1
key r
panel_height=$panel_sample_view_height
wait_for 10 test -s "$takes/take-000001.8svx" || fail "R again kept no take"
read -r first_length first_rate < <(iff_fields "$takes/take-000001.8svx")
[[ $first_rate -eq 8287 ]] || fail "the first take's rate is $first_rate, expected C-2's 8287"

# A note key, then R, seconds, R: take N, kept at the rate expected (its IFF's samplesPerSec).
# Sets take_length.
take_after_note_key() { # key seconds number rate what
    key "$1"
    key r
    sleep "$2"
    key r
    local file="$takes/$(printf 'take-%06d.8svx' "$3")"
    wait_for 10 test -s "$file" || fail "no take $3"
    local rate
    read -r take_length rate < <(iff_fields "$file")
    [[ $rate -eq $4 ]] || fail "$1 did not move the note: take $3's rate is $rate, expected $5's $4"
}

step "Up, R, R: the next take at C#2"
# long enough that PLAY is still running when Space stops it below
take_after_note_key Up 3 2 8779 C#2
second_length=$take_length

step "Right, Right, Shift+Right, then Ctrl+S and Ctrl+Shift+S"
key Right
key Right
key shift+Right
mkdir -p "$work/saves"
save_through_dialog key:ctrl+s "Salva IFF" "$work/saves/keys.iff" "$work/saves/keys.iff"
focus_panel
save_through_dialog key:ctrl+shift+s "Salva RAW" "$work/saves/keys.raw" "$work/saves/keys.raw"
read -r saved_length saved_rate < <(iff_fields "$work/saves/keys.iff")
raw_length=$(stat -c %s "$work/saves/keys.raw")
echo "shortcuts: take of $second_length bytes; saved from the start point on: IFF $saved_length, RAW $raw_length bytes"
[[ $saved_length -eq $((second_length - 258)) && $raw_length -eq $((second_length - 258)) ]] \
    || fail "the start point did not move 258 bytes with the arrow keys"

step "Space: PLAY and STOP"
focus_panel # back from the dialog
key space
expect_pixel 03-playing $(at play 2 2) 007722 "Space did not start PLAY"
key space
sleep 0.3
shot 04-stopped
[[ $(pixel 04-stopped $(at play 2 2)) != 007722 ]] || fail "Space did not stop PLAY"

step "Tab: the letters play the take; Tab again: shortcuts"
key Tab
key r   # the upper row's F: a note, not RECORD
expect_pixel 05-note $(at play 2 2) 007722 "R after Tab did not play the take"
[[ $(pixel 05-note $(at record 2 2)) != bb2200 ]] || fail "R after Tab started a recording"
# The one-shot note (under a second) plays to its end; then Tab gives the letters back.
for _ in $(seq 30); do
    shot 06-note-over
    [[ $(pixel 06-note-over $(at play 2 2)) != 007722 ]] && break
    sleep 0.3
done
[[ $(pixel 06-note-over $(at play 2 2)) != 007722 ]] || fail "the one-shot note did not end"
key Tab

step "F1: the user guide in the desktop's viewer"
key F1
wait_for 10 grep -qxF "$prefix/share/doc/quillbeck/guide.md" "$work/opened.txt" \
    || fail "F1 did not open the guide ($(cat "$work/opened.txt" 2> /dev/null))"

step "Down, R, R: a take at C-2 again"
focus_panel
take_after_note_key Down 0.6 3 8287 C-2

step "Delete: CLEAR"
geometry
key Delete
wait_for 10 bash -c "xdotool getwindowgeometry --shell $window | grep -q '^HEIGHT=$((wh - panel_sample_view_height + panel_compact_height))\$'" \
    || fail "Delete did not clear the take (the sample view stayed open)"
echo "shortcuts end to end: every step passed"
