#!/usr/bin/env bash
# The stand-alone app loses no finished take: three takes recorded in the real window, the first
# stepped back to and saved; quit with the close button and started again, the history is there;
# killed with SIGKILL right after a fourth take, and again in the middle of a recording, the
# finished takes come back (the unfinished recording is lost: it was never a take). Then the
# faults: a damaged and a foreign file in the takes folder; a file loaded with LOAD, and one
# dropped on the panel, are byte for byte what `quillbeck convert` makes of them; a full disk and a read-only folder
# (each a small tmpfs): the app says so in red in the status bar, records and plays on, and
# damages nothing already kept. Every wait is bounded.
#
#   takes-e2e.sh <app binary> <work folder> <screenshot folder> <panel-layout.sh>
set -euo pipefail
source "$(dirname "$0")/../support/private-shm.sh"
source "$(dirname "$0")/../support/stop-processes.sh"

app=$1 work=$2 shots=$3
source "$4"
export JACK_DEFAULT_SERVER="quillbeck-takes-e2e"
mounts=()
source "$(dirname "$0")/app-driver.sh"
unmount_all() { for m in "${mounts[@]}"; do umount "$m" 2>/dev/null || true; done; }
trap 'cleanup; unmount_all' EXIT

start_audio_and_display

connect_inputs() {
    jack_connect jack_simple_client:output1 QUILLBECK:in_1
    jack_connect jack_simple_client:output2 QUILLBECK:in_2
}
app_gone() { ! jack_lsp 2>/dev/null | grep -q '^QUILLBECK'; }
kill_app() {
    kill -KILL "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    wait_for 15 app_gone || fail "the killed app's ports stayed on the server"
}
start_again() { # name: the app with the sample view open on a kept take
    panel_height=$panel_sample_view_height
    start_app "$1"
    connect_inputs
}
take_count() { ls "$takes" | grep -c '^take-.*\.take$' || true; }

# RECORD for $1 seconds of the sine, then RECORD again: the take is kept as take-N.take, with
# take-N.8svx beside it (written after it).
record_take() { # seconds expected-number
    click_place record
    panel_height=$panel_compact_height # the sample view closes while recording
    sleep "$1"
    click_place record
    panel_height=$panel_sample_view_height
    wait_for 10 test -s "$takes/$(printf 'take-%06d.8svx' "$2")" || fail "take $2 was not kept"
}

# The sha-256 of an IFF file's BODY data.
body_of() {
    python3 - "$1" <<'PY'
import hashlib, sys
data = open(sys.argv[1], "rb").read()
at = data.index(b"BODY")
size = int.from_bytes(data[at + 4:at + 8], "big")
print(hashlib.sha256(data[at + 8:at + 8 + size]).hexdigest(), size)
PY
}

# Saves the take now through SAVE IFF and checks it is take number $2 as kept.
save_and_compare() { # file-name take-number
    save_through_dialog save_iff "Salva IFF" "$work/saves/$1" "$work/saves/$1"
    local kept
    kept="$takes/$(printf 'take-%06d.8svx' "$2")"
    [[ "$(body_of "$work/saves/$1")" == "$(body_of "$kept")" ]] \
        || fail "the saved $1 is not take $2: $(body_of "$work/saves/$1") vs $(body_of "$kept")"
}

# Whether the status bar of the last screenshot of that name holds text in the alert red.
status_in_red() { # screenshot
    panel_origin
    convert "$shots/$1.png" -crop "$((420 * scale))x$((10 * scale))+$((px + 50 * scale))+$((py + 122 * scale))" \
        -unique-colors txt:- | grep -qi '#BB2200'
}
expect_red_status() { # screenshot what
    local deadline=$((SECONDS + 10))
    until shot "$1" && status_in_red "$1"; do
        ((SECONDS < deadline)) || fail "$2: no red message in the status bar (see $shots/$1.png)"
        sleep 0.3
    done
}
expect_no_red_status() { # screenshot what
    shot "$1"
    status_in_red "$1" && fail "$2: a red message in the status bar (see $shots/$1.png)"
    return 0
}

mkdir -p "$work/saves"

step "three takes, the first stepped back to and saved"
start_app first
connect_sine
expect_no_red_status 20-fresh "a fresh start"
record_take 0.6 1
record_take 1.0 2
record_take 1.4 3
expect_pixel 21-three-takes $(at take_back 2 2) 7f7444 "the stepper shows"
click_place take_back
click_place take_back
expect_pixel 22-first-take $(at take_back 2 2) 2f2400 "the first take: nothing older"
save_and_compare first.iff 1
[[ $(take_count) -eq 3 ]] || fail "$(take_count) take files, expected 3"
grep -qx 1 "$takes/current" || fail "the current take is not 1: $(cat "$takes/current")"
sox --i "$takes/take-000002.8svx" > "$work/sox-take.txt" || fail "sox cannot read a kept take"
sndfile-info "$takes/take-000002.8svx" | grep -q "Sample Rate : 8287" || fail "sndfile-info: a kept take's rate"

step "quit with the close button, start again: the history is there"
quit_with_close_button
start_again second
expect_pixel 23-restarted $(at waveform 1 2) 000d08 "the current take is in the waveform view"
expect_no_red_status 23-restarted "a clean restart"
save_and_compare restarted.iff 1
click_place take_forward
click_place take_forward
save_and_compare third.iff 3

step "a fourth take, SIGKILL at once, start again: four takes"
record_take 0.8 4
kill_app
start_again after-kill
[[ $(take_count) -eq 4 ]] || fail "$(take_count) take files after the kill, expected 4"
expect_pixel 24-after-kill $(at waveform 1 2) 000d08 "the fourth take is in the waveform view"
save_and_compare after-kill.iff 4
click_place take_back
save_and_compare after-kill-third.iff 3

step "SIGKILL in the middle of a recording: the finished takes come back"
click_place take_forward
click_place record
panel_height=$panel_compact_height
sleep 1
kill_app
start_again after-kill-recording
[[ $(take_count) -eq 4 ]] || fail "$(take_count) take files, expected 4 (the unfinished recording is lost)"
ls -a "$takes" | grep -q '\.tmp$' && fail "a temporary file was left: $(ls -a "$takes")"
save_and_compare after-kill-recording.iff 4

step "a damaged and a foreign file in the folder: skipped and named"
quit_with_close_button
head -c 3000 "$takes/take-000002.take" > "$takes/take-000099.take"
cp "$work/saves/first.iff" "$takes/take-000098.8svx" # an 8SVX file without a take's block
echo "kick drum ideas" > "$takes/notes.txt"
start_again damaged
expect_red_status 25-damaged "the skipped files are named"
save_and_compare damaged.iff 4
cmp -s <(echo "kick drum ideas") "$takes/notes.txt" || fail "the foreign file was changed"
rm "$takes/take-000099.take" "$takes/take-000098.8svx" "$takes/notes.txt"

step "LOAD a file on the options page: the take is what quillbeck convert makes of it"
sox -n -r 48000 -c 2 -b 24 "$work/pad.flac" synth 1.5 sine 330 sine 495 vol 0.5
click_place options
type_into_dialog load "Load audio file" "$work/pad.flac"
xdotool key Return
# Numbered after every file the folder held (the damaged take-000099 among them).
wait_for 15 test -s "$takes/take-000100.8svx" || fail "the loaded file made no take"
click_place options
expect_pixel 26-loaded $(at waveform 1 2) 000d08 "the loaded take is in the waveform view"
save_through_dialog save_iff "Salva IFF" "$work/saves/loaded.iff" "$work/saves/loaded.iff"
"$app" convert -q -o "$work/converted.iff" "$work/pad.flac" || fail "quillbeck convert failed"
cmp -s "$work/saves/loaded.iff" "$work/converted.iff" || fail "the panel's take of pad.flac is not what quillbeck convert makes"

step "a file dropped on the panel as a file manager drops it (XDND): the same take as convert makes"
dropped="$work/Br\xc3\xbccke mit Leerzeichen.wav"
dropped=$(printf "$dropped")
sox -n -r 44100 -c 2 -b 16 "$dropped" synth 1.2 sine 220 sine 660 vol 0.5
read -r drop_x drop_y < <(at waveform 40 20)
panel_origin
/usr/bin/python3 "$(dirname "$0")/xdnd_drop.py" "$window" $((px + drop_x * scale)) $((py + drop_y * scale)) "$dropped" \
    || fail "the window refused the drop"
wait_for 15 test -s "$takes/take-000101.8svx" || fail "the dropped file made no take"
expect_pixel 26b-dropped $(at waveform 1 2) 000d08 "the dropped take is in the waveform view"
save_through_dialog save_iff "Salva IFF" "$work/saves/dropped.iff" "$work/saves/dropped.iff"
"$app" convert -q -o "$work/converted-drop.iff" "$dropped" || fail "quillbeck convert failed on the dropped file"
cmp -s "$work/saves/dropped.iff" "$work/converted-drop.iff" || fail "the dropped file's take is not what quillbeck convert makes"
quit_with_close_button

if ! mount -t tmpfs -o size=256k tmpfs "$work/saves" 2> /dev/null; then
    echo "SKIPPED: full disk and read-only folder (mounting a tmpfs is not permitted here)"
    echo "takes end to end: every step passed"
    exit 0
fi
umount "$work/saves"

step "a full disk: a red message, recording and playing go on, nothing kept is damaged"
mkdir -p "$work/full"
mount -t tmpfs -o size=160k tmpfs "$work/full" && mounts+=("$work/full")
mkdir -p "$work/full/quillbeck/takes"
cp "$takes/take-000001.take" "$takes/take-000001.8svx" "$work/full/quillbeck/takes/"
echo 1 > "$work/full/quillbeck/takes/current"
kept_before=$(cd "$work/full/quillbeck/takes" && sha256sum take-000001.*)
# Fill what is left but 8 KB: the next take's files (6 bytes a sample byte) cannot fit.
free_kb=$(df -k --output=avail "$work/full" | tail -n1)
dd if=/dev/zero of="$work/full/filler" bs=1k count=$((free_kb - 8)) status=none 2> /dev/null || true
normal_takes=$takes
export XDG_DATA_HOME="$work/full"
takes="$work/full/quillbeck/takes"
start_again full-disk
expect_no_red_status 26-full-disk-start "a start on a nearly full disk"
click_place record
panel_height=$panel_compact_height
sleep 1.5
click_place record
panel_height=$panel_sample_view_height
expect_red_status 27-disk-full "the take that could not be kept"
click_place play
expect_pixel 28-playing-on-a-full-disk $(at play 2 2) 007722 "PLAY is lit green"
click_place play
[[ "$(cd "$takes" && sha256sum take-000001.*)" == "$kept_before" ]] || fail "the kept take was changed"
ls -a "$takes" | grep -q '\.tmp$' && fail "a temporary file was left on the full disk"
record_seconds_before=$(ls "$takes" | wc -l)
click_place record
panel_height=$panel_compact_height
sleep 0.5
click_place record
panel_height=$panel_sample_view_height
expect_pixel 29-recorded-again $(at waveform 1 2) 000d08 "a new take is in the waveform view"
[[ $(ls "$takes" | wc -l) -eq $record_seconds_before ]] || fail "files appeared on the full disk"
quit_with_close_button

step "a read-only takes folder: a red message, recording goes on"
mkdir -p "$work/readonly"
mount -t tmpfs -o size=1m tmpfs "$work/readonly" && mounts=("$work/readonly" "${mounts[@]}")
mkdir -p "$work/readonly/quillbeck/takes"
cp "$normal_takes/take-000003.take" "$normal_takes/take-000003.8svx" "$work/readonly/quillbeck/takes/"
mount -o remount,ro "$work/readonly"
export XDG_DATA_HOME="$work/readonly"
takes="$work/readonly/quillbeck/takes"
start_again read-only
expect_no_red_status 30-read-only-start "a start on a read-only folder"
save_and_compare read-only.iff 3
click_place record
panel_height=$panel_compact_height
sleep 0.5
click_place record
panel_height=$panel_sample_view_height
expect_red_status 31-read-only "the take that could not be kept"
expect_pixel 31-read-only $(at waveform 1 2) 000d08 "the new take is in the waveform view"
quit_with_close_button

echo "takes end to end: every step passed"
