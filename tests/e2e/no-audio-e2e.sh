#!/usr/bin/env bash
# The stand-alone app says what is wrong when it hears no audio input. Started with no JACK server
# and no sound card, its status bar reads "NO AUDIO INPUT: SEE OPTIONS" (the screenshot's pixels
# against the panel's own picture of that text) and RECORD keeps no take; started on a JACK
# server, the message is not there, and it comes when the server goes away. Every wait is bounded.
#
#   no-audio-e2e.sh <app binary> <work folder> <screenshot folder> <panel-layout.sh> <status golden.png>
set -euo pipefail
source "$(dirname "$0")/../support/private-shm.sh"
source "$(dirname "$0")/../support/stop-processes.sh"

app=$1 work=$2 shots=$3 golden=$5
source "$4"
export JACK_DEFAULT_SERVER="quillbeck-no-audio-e2e"
source "$(dirname "$0")/app-driver.sh"

# The status bar's text area at 1x as the screenshot shows it: the same 300 x 10 pixels the
# panel's test draws its golden picture of.
status_bar_is_the_message() { # screenshot
    panel_origin
    convert "$shots/$1.png" -crop "300x10+$((px + 50))+$((py + statusLineY))" +repage "$work/$1-status.png"
    [[ $(compare -metric AE "$work/$1-status.png" "$golden" null: 2>&1) == 0 ]]
}
statusLineY=122 # the compact panel's status bar
shot_until() { # name test...: screenshots until the test holds, at most 10 s
    local name=$1 deadline=$((SECONDS + 10)); shift
    until shot "$name"; "$@" "$name"; do ((SECONDS < deadline)) || return 1; sleep 0.3; done
}
not() { ! "$@"; }

step "display, no audio server, no sound card"
start_display
! jack_lsp > /dev/null 2>&1 || fail "a JACK server is running"

step "started without audio: the status bar says so"
"$app" > "$work/app-no-audio.log" 2>&1 &
app_pid=$!
pids+=("$app_pid")
wait_for 30 xdotool search --name '^QUILLBECK$' || fail "no app window"
window=$(xdotool search --name '^QUILLBECK$' | head -n1)
shot_until 01-no-audio status_bar_is_the_message \
    || fail "the status bar does not say NO AUDIO INPUT: SEE OPTIONS (see $shots/01-no-audio.png)"
echo "no audio: the status bar reads NO AUDIO INPUT: SEE OPTIONS"

step "RECORD explains and keeps no take"
click_place record
shot 02-record-refused
! status_bar_is_the_message 02-record-refused || fail "RECORD did not say why it does nothing"
[[ $(pixel 02-record-refused $(at record 2 2)) != bb2200 ]] || fail "RECORD lit red without an input"
sleep 1
[[ -z "$(ls "$takes" 2> /dev/null | grep '\.take$' || true)" ]] || fail "a take was kept without an input"
quit_with_close_button

step "on a JACK server the message is not there; when the server goes, it comes"
jackd -n "$JACK_DEFAULT_SERVER" --no-realtime -d dummy -r 48000 -p 256 > "$work/jackd.log" 2>&1 &
jack_pid=$!
pids+=($jack_pid)
wait_for 20 jack_lsp || fail "jackd did not start"
start_app with-jack
shot_until 03-with-jack not status_bar_is_the_message || fail "the message shows with JACK running"
kill "$jack_pid"
wait "$jack_pid" 2> /dev/null || true
shot_until 04-jack-gone status_bar_is_the_message \
    || fail "the status bar does not say NO AUDIO INPUT when JACK went (see $shots/04-jack-gone.png)"
echo "no audio: the message comes within seconds of the JACK server going"
echo "no audio end to end: every step passed"
