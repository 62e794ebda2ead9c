#!/usr/bin/env bash
# The stand-alone app says what is wrong when it hears no audio input, and finds its input again
# without a hand in the settings. Started with no JACK server and no sound card, its status bar
# reads "NO AUDIO INPUT: SEE OPTIONS > AUDIO/MIDI SETTINGS" (the screenshot's pixels against the
# panel's own picture of that text) and RECORD keeps no take; a JACK server started later is
# joined and RECORD then keeps a take. On a JACK server the message is not there; it comes when
# the server goes, and goes when the server is back, which the app rejoins and records from. On a
# first start (no stored settings) JUCE mutes the input: the panel says "INPUT MUTED: ..." and
# RECORD says so. Every wait is bounded.
#
#   no-audio-e2e.sh <app binary> <work folder> <screenshot folder> <panel-layout.sh>
#                   <no-input status golden.png> <muted status golden.png>
set -euo pipefail
source "$(dirname "$0")/../support/private-shm.sh"
source "$(dirname "$0")/../support/stop-processes.sh"

app=$1 work=$2 shots=$3 golden=$5 muted_golden=$6
source "$4"
export JACK_DEFAULT_SERVER="quillbeck-no-audio-e2e"
source "$(dirname "$0")/app-driver.sh"

# The status bar's text area at 1x as the screenshot shows it: the same 300 x 10 pixels the
# panel's test draws its golden picture of.
# A take kept by an earlier step opens the sample view, and RECORD closes it: the panel's height
# follows the window's.
follow_panel() {
    geometry
    panel_height=$panel_compact_height
    ((wh - 2 >= panel_sample_view_height)) && panel_height=$panel_sample_view_height
    return 0
}
status_bar_is() { # golden screenshot
    follow_panel
    panel_origin
    convert "$shots/$2.png" -crop "300x10+$((px + 50))+$((py + status_line_y))" +repage "$work/$2-status.png"
    [[ $(compare -metric AE "$work/$2-status.png" "$1" null: 2>&1) == 0 ]]
}
status_bar_is_the_message() { status_bar_is "$golden" "$1"; }
status_bar_says_muted() { status_bar_is "$muted_golden" "$1"; }
start_jack() {
    jackd -n "$JACK_DEFAULT_SERVER" --no-realtime -d dummy -r 48000 -p 256 > "$work/jackd-$1.log" 2>&1 &
    jack_pid=$!
    pids+=($jack_pid)
    wait_for 20 jack_lsp || fail "jackd did not start"
}
stop_jack() {
    kill "$jack_pid"
    wait "$jack_pid" 2> /dev/null || true
}
takes_kept() { ls "$takes" 2> /dev/null | grep -c '\.take$' || true; }
more_takes_than() { (($(takes_kept) > $1)); }
# RECORD for a second of the sine, then RECORD again: one more take is kept.
records_a_take() { # name
    local before
    before=$(takes_kept)
    connect_sine
    follow_panel
    click_place record
    sleep 1.2
    follow_panel
    click_place record
    wait_for 10 more_takes_than "$before" || { shot "$1"; fail "RECORD kept no take (see $shots/$1.png)"; }
    pkill -f jack_simple_client || true
}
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
shot_until 02-record-refused not status_bar_is_the_message || fail "RECORD did not say why it does nothing"
[[ $(pixel 02-record-refused $(at record 2 2)) != bb2200 ]] || fail "RECORD lit red without an input"
sleep 1
[[ -z "$(ls "$takes" 2> /dev/null | grep '\.take$' || true)" ]] || fail "a take was kept without an input"

step "a JACK server started later is joined, and RECORD keeps a take"
start_jack later
wait_for 15 has_port QUILLBECK:in_1 || { show_app_threads; fail "the app did not join the JACK server that started after it"; }
shot_until 03-joined not status_bar_is_the_message || fail "the message stayed after the app joined JACK"
records_a_take 03-joined-record
echo "no audio: a server started later is joined within seconds, and records"
quit_with_close_button

step "on a JACK server the message is not there; when the server goes, it comes"
start_app with-jack
shot_until 04-with-jack not status_bar_is_the_message || fail "the message shows with JACK running"
stop_jack
shot_until 05-jack-gone status_bar_is_the_message \
    || fail "the status bar does not say NO AUDIO INPUT when JACK went (see $shots/05-jack-gone.png)"
echo "no audio: the message comes within seconds of the JACK server going"

step "the JACK server comes back: rejoined without a hand in the settings, and it records"
start_jack back
wait_for 15 has_port QUILLBECK:in_1 || { show_app_threads; fail "the app did not rejoin the JACK server"; }
shot_until 06-jack-back not status_bar_is_the_message || fail "the message stayed after JACK came back"
records_a_take 06-jack-back-record
echo "no audio: rejoined the server that came back, and recorded"
quit_with_close_button

step "a first start mutes the input: the panel says so, and RECORD says so"
sed -i '/shouldMuteInput/d' "$HOME/.config/QUILLBECK.settings"
rm -f "$HOME/.config/QUILLBECK.settings.backup"
start_app muted
shot_until 07-muted status_bar_says_muted \
    || fail "the status bar does not say INPUT MUTED on a first start (see $shots/07-muted.png)"
before=$(takes_kept)
follow_panel
click_place record
shot_until 08-muted-record not status_bar_says_muted || fail "RECORD on a muted input did not say so"
[[ $(pixel 08-muted-record $(at record 2 2)) != bb2200 ]] || fail "RECORD lit red on a muted input"
sleep 1
[[ $(takes_kept) == "$before" ]] || fail "a take was kept from a muted input"
quit_with_close_button
echo "no audio end to end: every step passed"
