#!/usr/bin/env bash
# The LV2 bundle as Debian's LV2 tools see it: lv2ls lists our URI, lv2info shows the plug-in's
# audio ports, its manifest describes the five parameters, jalv (the console host) runs it on a
# JACK dummy server with audio passing through while it is idle, and jalv's GTK host shows the
# panel, follows its double size and its sample view opened by a file dropped on the panel.
# Needs a display (run under xvfb-run).
#
#   lv2-tools.sh <folder holding QUILLBECK.lv2> <plug-in URI> <work folder> <panel-layout.sh>
set -euo pipefail
source "$(dirname "$0")/../support/private-shm.sh"
bundles=$1 uri=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$4" # the panel's places
rm -rf "$work" && mkdir -p "$work"
export LV2_PATH="$bundles" JACK_DEFAULT_SERVER="quillbeck-lv2" JACK_NO_AUDIO_RESERVATION=1
fail() { echo "FAIL: $*" >&2; exit 1; }
pids=()
# Every helper gets 10 s to end on TERM; one that does not is named and killed, so a host that
# hangs in its shutdown cannot hold the test until its time-out.
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for _ in $(seq 50); do
        local alive=0
        for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null && alive=1; done
        ((alive)) || break
        sleep 0.2
    done
    for p in "${pids[@]}"; do
        if kill -0 "$p" 2>/dev/null; then
            echo "note: $(ps -o args= -p "$p" | cut -c1-60) did not end on TERM within 10 s; killed" >&2
            kill -9 "$p" 2>/dev/null || true
        fi
    done
    wait 2>/dev/null || true
}
trap cleanup EXIT

lv2ls | grep -qxF "$uri" || fail "lv2ls does not list $uri: $(lv2ls)"

info=$(lv2info "$uri")
grep -q "Name: *QUILLBECK" <<< "$info" || fail "lv2info name: $info"
grep -q "Author: *Quillbeck" <<< "$info" || fail "lv2info author: $info"
! grep -q "Author Email:" <<< "$info" || grep -q "Author Email: *mailto:" <<< "$info" \
    || fail "lv2info shows an e-mail that is no mailto: $(grep 'Author Email' <<< "$info")"
for port in audio_in_1 audio_in_2 audio_out_1 audio_out_2; do
    grep -q "Symbol: *$port\$" <<< "$info" || fail "lv2info shows no port $port"
done

# The ports in the order hosts saved them in their sessions before MIDI came: MIDI arrives on the
# event input that was always there ("in"), which now also takes MIDI events, so a session that
# stored ports by index or by symbol finds them where they were.
ports=$(grep -o "Symbol: *[a-zA-Z_0-9]*" <<< "$info" | awk '{ print $2 }' | tr '\n' ' ')
[ "$ports" = "audio_in_1 audio_in_2 audio_out_1 audio_out_2 in out latency freeWheeling enabled " ] \
    || fail "lv2info shows the ports as: $ports"
sed -n '/Port 4:/,/Port 5:/p' <<< "$info" | grep -q "AtomPort" || fail "lv2info: port 4 is no event port"
grep -B12 'lv2:symbol "in"' "$bundles/QUILLBECK.lv2/dsp.ttl" | grep -q "midi:MidiEvent" \
    || fail "the event input takes no MIDI: $(grep -B12 'lv2:symbol "in"' "$bundles/QUILLBECK.lv2/dsp.ttl")"

# The parameters, with their ranges and defaults, as the bundle describes them to hosts.
ttl="$bundles/QUILLBECK.lv2/dsp.ttl"
check_parameter() { # id label minimum maximum default
    awk -v id="plug:$1" 'index($0, id) == 1 { found = 1 } found { print } found && /\. *$/ { exit }' "$ttl" > "$work/$1.ttl"
    grep -q "rdfs:label \"$2\"" "$work/$1.ttl" || fail "parameter $1: label ($(cat "$work/$1.ttl"))"
    grep -Eq "lv2:minimum $3[[:space:]]*[;.]" "$work/$1.ttl" || fail "parameter $1: minimum ($(cat "$work/$1.ttl"))"
    grep -Eq "lv2:maximum $4[[:space:]]*[;.]" "$work/$1.ttl" || fail "parameter $1: maximum ($(cat "$work/$1.ttl"))"
    grep -Eq "lv2:default $5[[:space:]]*[;.]" "$work/$1.ttl" || fail "parameter $1: default ($(cat "$work/$1.ttl"))"
}
check_parameter noteIdx "Note Index" 0 35 12
check_parameter palMode "PAL Mode" 0 1 1
check_parameter micGain "Input Gain" -64 64 0
check_parameter outGain "Output Gain" -64 64 0
check_parameter fineTune "Fine Tune" -8 7 0
# The factory preset has a name.
grep -q 'rdfs:label "Default"' "$bundles/QUILLBECK.lv2/manifest.ttl" || fail "the preset has no name: $(cat "$bundles/QUILLBECK.lv2/manifest.ttl")"
# The note and the finetune are integers over their plain ranges, not enumerations of normalised
# values; PAL Mode is a toggle, not a slider from 0 to 1.
for id in noteIdx fineTune; do
    grep -q "lv2:portProperty lv2:integer" "$work/$id.ttl" || fail "$id is not an integer ($(cat "$work/$id.ttl"))"
    grep -q "rdfs:range atom:Int" "$work/$id.ttl" || fail "$id takes no integer values ($(cat "$work/$id.ttl"))"
    ! grep -q "enumeration\|scalePoint" "$work/$id.ttl" || fail "$id is an enumeration ($(cat "$work/$id.ttl"))"
done
grep -q "lv2:portProperty lv2:toggled" "$work/palMode.ttl" || fail "palMode is no toggle ($(cat "$work/palMode.ttl"))"
grep -q "rdfs:range atom:Bool" "$work/palMode.ttl" || fail "palMode takes no boolean values ($(cat "$work/palMode.ttl"))"
! grep -q "enumeration\|scalePoint" "$work/palMode.ttl" || fail "palMode is an enumeration ($(cat "$work/palMode.ttl"))"

jackd -n "$JACK_DEFAULT_SERVER" --no-realtime -d dummy -r 48000 -p 256 > "$work/jackd.log" 2>&1 & pids+=($!)
has_port() { jack_lsp 2>/dev/null | grep -qx "$1"; }
wait_for() { local deadline=$((SECONDS + $1)); shift; until "$@"; do ((SECONDS < deadline)) || return 1; sleep 0.2; done; }
wait_for 20 has_port system:playback_1 || fail "jackd did not start"

# jalv reads commands from its standard input and stops at its end: a FIFO held open here keeps
# it running until this script ends.
mkfifo "$work/jalv-commands"
jalv -n quillbeck-jalv "$uri" < "$work/jalv-commands" > "$work/jalv.log" 2>&1 & pids+=($!)
exec 4> "$work/jalv-commands"
wait_for 20 has_port quillbeck-jalv:audio_in_1 || fail "jalv did not run the plug-in: $(cat "$work/jalv.log")"
# jalv makes the event input a JACK MIDI port: a MIDI keyboard can be connected to it.
jack_lsp -t quillbeck-jalv:in | grep -q "midi" || fail "jalv shows no MIDI input: $(jack_lsp -t)"
echo "jalv: the plug-in's MIDI input is $(jack_lsp -t quillbeck-jalv:in | tail -1 | tr -d '\t')"
jack_simple_client > /dev/null 2>&1 & pids+=($!)
wait_for 10 has_port jack_simple_client:output1 || fail "no sine client"
jack_connect jack_simple_client:output1 quillbeck-jalv:audio_in_1
jack_connect jack_simple_client:output2 quillbeck-jalv:audio_in_2
sleep 0.5
jack_rec -f "$work/through.wav" -d 1 -b 16 quillbeck-jalv:audio_out_1 jack_simple_client:output1 > /dev/null 2>&1 \
    || fail "jack_rec failed"

python3 - "$work/through.wav" <<'PY' || fail "audio does not pass through the idle plug-in"
import struct, sys, wave
w = wave.open(sys.argv[1])
raw = w.readframes(w.getnframes())
values = struct.unpack("<%dh" % (len(raw) // 2), raw)
out, sine = values[0::2], values[1::2]
same = sum(1 for a, b in zip(out, sine) if a == b)
loud = max(abs(v) for v in out)
print("through jalv: %d of %d samples identical to the input, peak %d" % (same, len(out), loud))
sys.exit(0 if loud > 1000 and same >= 0.95 * len(out) else 1)
PY
# A jalv session saved before the plug-in took MIDI loads: its NTSC D#2 monitoring is heard, the
# 8-bit staircase at 3579545 / 360 Hz.
mkfifo "$work/jalv-old-commands"
jalv -n quillbeck-old -l "$here/../data/jalv-session-before-midi" "$uri" < "$work/jalv-old-commands" \
    > "$work/jalv-old.log" 2>&1 & pids+=($!)
exec 5> "$work/jalv-old-commands"
wait_for 20 has_port quillbeck-old:audio_in_1 || fail "jalv did not load the older session: $(cat "$work/jalv-old.log")"
jack_connect jack_simple_client:output1 quillbeck-old:audio_in_1
jack_connect jack_simple_client:output2 quillbeck-old:audio_in_2
sleep 0.5
jack_rec -f "$work/old-session.wav" -d 2 -b 16 quillbeck-old:audio_out_1 > /dev/null 2>&1 || fail "jack_rec failed"
python3 "$here/../e2e/analyse_capture.py" "$work/old-session.wav" 9943.1806 \
    || fail "the session saved before MIDI does not monitor at NTSC D#2 ($(cat "$work/jalv-old.log"))"
echo "jalv: the session saved before MIDI loads and monitors at NTSC D#2"

# The panel in jalv's GTK host: X2 grows the host's window to the doubled panel, and X2 clicked on
# the doubled panel brings back the panel pixel for pixel as it opened (GTK keeps the larger
# window; the panel must not be stretched into it).
jalv.gtk3 -n quillbeck-gtk "$uri" > "$work/jalv-gtk.log" 2>&1 & pids+=($!)
window_size() { xwininfo -name QUILLBECK 2>/dev/null | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { if (w) print w "x" h }'; }
size_is() { [[ "$(window_size)" == "$1" ]]; }
panel_shot() { import -window root "$work/screen.png" && convert "$work/screen.png" -crop "600x231+$x+$y" +repage "$1"; }
wait_for 20 size_is 600x231 || fail "jalv.gtk3 shows no 600 x 231 panel: $(window_size) $(cat "$work/jalv-gtk.log")"
read -r x y < <(xwininfo -name QUILLBECK | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x, y }')
sleep 1
panel_shot "$work/panel-opened.png"
xdotool mousemove $((x + 541)) $((y + 220)) click 1
wait_for 10 size_is 1200x462 || fail "the double size did not grow jalv's window: $(window_size)"
sleep 1
xdotool mousemove $((x + 1082)) $((y + 440)) click 1
sleep 1.5
panel_shot "$work/panel-back.png"
differing=$(compare -metric AE "$work/panel-opened.png" "$work/panel-back.png" "$work/panel-difference.png" 2>&1 || true)
[[ "$differing" == 0 ]] || fail "back at normal size the panel differs from how it opened in $differing pixels (see $work)"
echo "jalv.gtk3: the double size grew the window to $(window_size); back at normal size the panel is as it opened"

# A file dropped on the panel's own window, as a host that passes drops on to its plug-in hands it
# over (jalv's GTK window does not: GTK answers drops on its top-level window itself): the take
# is made and the sample view opens on it: the panel grows to show it.
sox -n -r 44100 -c 2 -b 16 "$work/dropped pad.wav" synth 0.5 sine 440 vol 0.5
# The panel's window is the innermost window in jalv's (the window named QUILLBECK is jalv's own).
panel_window=$(xwininfo -root -tree | awk '
    /"QUILLBECK"/ { inside = 1; top = match($0, /[^ ]/); deepest = 0; next }
    inside && /^ *0x/ { depth = match($0, /[^ ]/); if (depth <= top) inside = 0; else if (depth > deepest) { deepest = depth; id = $1 } }
    END { print id }')
/usr/bin/python3 "$(dirname "$0")/../e2e/xdnd_drop.py" "$panel_window" $((x + 300)) $((y + 100)) "$work/dropped pad.wav" \
    || fail "the panel's window in jalv.gtk3 refused the dropped file"
# The waveform view's background, where the panel ended before.
waveform_pixel() {
    import -window root "$work/screen.png"
    convert "$work/screen.png" -format "%[hex:p{$((x + waveform_x + 1)),$((y + waveform_y + 2))}]" info: | cut -c1-6
}
shows_the_sample_view() { local pixel; pixel=$(waveform_pixel); [[ "${pixel,,}" == 000d08 ]]; }
wait_for 10 shows_the_sample_view || fail "the dropped file opened no sample view in jalv.gtk3 (see $work/screen.png)"
echo "jalv.gtk3: a file dropped on the panel's window opened the sample view on its take"

echo "LV2 tools: every check passed"
