#!/usr/bin/env bash
# The stand-alone app used as a musician would: a real JACK server (dummy backend), a virtual X
# display, a sine fed into the app's inputs and its outputs captured; MONITOR, RECORD until the
# OKTALYZER limit stops it, PLAY, SAVE IFF and SAVE RAW through the real dialog; the options
# page: the A500 output model with the LED filter heard on a 10 kHz tone, and a triggered
# recording whose file begins with its pre-roll; that take made ready for a tracker (PT SAFE, a
# loop dragged with the mouse and heard repeating, NORM) and saved, put in the set and saved as a
# module that two trackers play; then quit, start again and
# find the settings restored and the last take back. Every wait is bounded.
#
#   standalone-e2e.sh <app binary> <work folder> <screenshot folder> <analyse_capture.py> <panel-layout.sh>
#
# Every place on the panel comes from the layout table the build wrote (panel-layout.sh).
set -euo pipefail
source "$(dirname "$0")/../support/private-shm.sh"
source "$(dirname "$0")/../support/stop-processes.sh"

app=$1 work=$2 shots=$3 analyse=$4
source "$5"
export JACK_DEFAULT_SERVER="quillbeck-e2e"
source "$(dirname "$0")/app-driver.sh"
filter_analysis="$(dirname "$analyse")/analyse_filter.py"
declare -A key_hz

# The desktop's viewer only notes what it was asked to open (F1, below).
mkdir -p "$work/fake-bin"
printf '#!/bin/sh\necho "$@" >> "%s"\n' "$work/opened.txt" > "$work/fake-bin/xdg-open"
chmod +x "$work/fake-bin/xdg-open"
export PATH="$work/fake-bin:$PATH"

start_audio_and_display

step "first start"
start_app first
geometry
[[ $wx -eq 40 && $wy -eq 30 ]] || fail "window at $wx,$wy, expected the stored 40,30"
[[ $ww -eq 602 ]] || fail "window $ww wide"
# The artwork's top-left screw proves where the panel is.
expect_pixel 01-started 5 5 9aa3c8 "panel origin"
# The window carries the application icon (48 x 48, as the desktop entry's icon set has it).
# (head closes the pipe early: xprop may then end on SIGPIPE, which pipefail must not count)
icon=$(xprop -id "$window" _NET_WM_ICON 2> /dev/null | head -c 200 || true)
[[ $icon == *"Icon (48 x 48)"* ]] || fail "the window has no 48 x 48 icon: ${icon:-none}"

step "a sine into the inputs"
connect_sine

# Two seconds of the output while monitoring at C2 PAL must be the 8-bit staircase at its rate.
# A cycle the app finishes late on a loaded machine (an xrun) can hand the recorder a buffer the
# app was still writing (the host copies the input there first); a capture during which jackd
# reported xruns proves nothing either way and is taken again, at most twice.
xruns() { grep -ci xrun "$work/jackd.log" || true; }
expect_staircase() { # capture-name what
    local attempt before
    for attempt in 1 2 3; do
        before=$(xruns)
        jack_rec -f "$work/$1.wav" -d 2 -b 16 QUILLBECK:out_1 > "$work/jack_rec.log" 2>&1 \
            || fail "jack_rec failed"
        python3 "$analyse" "$work/$1.wav" 8287.1377 && return 0
        [[ $(xruns) -gt $before ]] || fail "$2 is not the 8-bit staircase at C2 PAL (no xrun during the capture)"
        echo "the capture met $(( $(xruns) - before )) xruns; taking it again"
    done
    fail "$2 is not the 8-bit staircase at C2 PAL (every capture met xruns: $(xruns) in jackd.log)"
}

step "MONITOR"
click_place monitor
sleep 0.5
expect_pixel 02-monitoring $(at monitor 2 2) 639fab "MONITOR is lit"
expect_staircase monitor "the monitor output"

step "CLEAN on the options page: the monitor is still the 8-bit staircase at C2, then HOLD again"
click_place options
click_place sampling
sleep 0.3
expect_pixel 02-clean $(at sampling 2 2) 639fab "CLEAN is lit"
expect_staircase monitor-clean "the CLEAN monitor output"
click_place sampling
click_place options

step "RECORD until the OKTALYZER limit"
click_place record
sleep 0.5
expect_pixel 03-recording $(at record 2 2) bb2200 "RECORD is lit red"
geometry
compact_height=$wh
wait_for 40 bash -c "xdotool getwindowgeometry --shell $window | grep -q '^HEIGHT=$((compact_height + panel_sample_view_height - panel_compact_height))\$'" \
    || fail "the recording did not stop by itself at the limit"
panel_height=$panel_sample_view_height
sleep 0.5
expect_pixel 04-recorded $(at monitor 2 2) 639fab "monitoring resumed after the recording"
expect_pixel 04-recorded $(at waveform 1 2) 000d08 "the waveform view is open"

step "PLAY and STOP"
click_place play
sleep 0.3
expect_pixel 05-playing $(at play 2 2) 007722 "PLAY is lit green"
click_place play
sleep 0.3

step "the keyboard plays the take: Z (C-1) and E (E-2), each heard at its note's pitch"
pitch="$(dirname "$analyse")/analyse_pitch.py"
jack_rec -f "$work/sine.wav" -d 1 -b 16 jack_simple_client:output1 > "$work/jack_rec-sine.log" 2>&1 || fail "jack_rec failed"
sine_hz=$(python3 "$pitch" "$work/sine.wav") || fail "no pitch in the input"
# The keys reach the window under the pointer (no window manager): the pointer rests on the take.
panel_origin
xdotool mousemove $((px + waveform_cx)) $((py + waveform_cy))
xdotool key Tab # the letters play the take
for key in z e; do
    xdotool keydown "$key"
    sleep 0.2
    jack_rec -f "$work/key-$key.wav" -d 1 -b 16 QUILLBECK:out_1 > "$work/jack_rec-$key.log" 2>&1 || fail "jack_rec failed"
    shot "05-key-$key"
    xdotool keyup "$key"
    key_hz[$key]=$(python3 "$pitch" "$work/key-$key.wav" 0.05) || fail "key $key: no pitch (see $shots/05-key-$key.png)"
done
# The take is the input held at C-2 PAL: at C-1 (period 856) it sounds an octave lower, at E-2
# (period 339) 428/339 times higher; both within 0.3 %.
python3 - "$sine_hz" "${key_hz[z]}" "${key_hz[e]}" <<'PY' || fail "the keys did not play the take at their notes"
import sys
sine, low, high = map(float, sys.argv[1:4])
print("keyboard: input %.2f Hz; Z plays %.2f Hz (expected %.2f), E plays %.2f Hz (expected %.2f)"
      % (sine, low, sine * 428 / 856, high, sine * 428 / 339))
assert abs(low / (sine * 428 / 856) - 1) < 0.003 and abs(high / (sine * 428 / 339) - 1) < 0.003
PY
expect_pixel 05-keys-playing $(at play 2 2) 007722 "a key's note lights PLAY"
click_place play # STOP: the one-shot take would otherwise play on to its end
sleep 0.3
xdotool key Tab # the keys are the panel's shortcuts again

step "F1 in the build tree: this tree's guide"
rm -f "$work/opened.txt"
xdotool key F1
wait_for 10 test -s "$work/opened.txt" || fail "F1 opened nothing"
opened=$(cat "$work/opened.txt")
[[ $opened == */share/doc/quillbeck/guide.md ]] || fail "F1 opened '$opened'"
cmp -s "$opened" "$(dirname "$0")/../../docs/guide.md" || fail "F1 opened '$opened', not this tree's guide"

step "hover help: the pointer resting on PAL shows its help under it"
panel_origin
xdotool mousemove $((px + pal_cx)) $((py + pal_cy))
# The help's blue edge 12 pixels under the pointer (its box spans the pointer's column).
expect_pixel 05-hover-help "$pal_cx" $((pal_cy + 12)) 639fab "the hover help over PAL"
xdotool mousemove $((px + 300)) $((py + 75))

step "SAVE IFF and SAVE RAW"
mkdir -p "$work/saves"
# A whole path and one Return; then the next dialog opens in that folder, so a name is enough.
save_through_dialog save_iff "Salva IFF" "$work/saves/take.iff" "$work/saves/take.iff"
save_through_dialog save_raw "Salva RAW" "take.raw" "$work/saves/take.raw"
# A name without an extension gets the kind's; the name offered is the take's own, as the IFF
# names it; Escape in the name box closes the dialog and writes nothing.
save_through_dialog save_iff "Salva IFF" "bass" "$work/saves/bass.iff"
[[ ! -e $work/saves/bass ]] || fail "typing 'bass' wrote a file without an extension"
save_through_dialog save_iff "Salva IFF" "" "$work/saves/SMPL_C2.iff"
type_into_dialog save_iff "Salva IFF" "never"
xdotool key Escape
wait_for 10 bash -c "! xdotool search --name '^Salva IFF\$'" || fail "Escape left the save dialog open"
[[ -z $(find "$work/saves" -name 'never*') ]] || fail "Escape wrote a file"
rm "$work/saves/bass.iff" "$work/saves/SMPL_C2.iff"
sleep 0.3
shot 06-saved
mv "$work/saves/take.iff" "$work/saves/take.raw" "$work/"

info=$(sox --i "$work/take.iff")
grep -q "Sample Rate *: 8287" <<< "$info" || fail "sox: $info"
grep -q "= 130560 samples" <<< "$info" || fail "sox: $info"
grep -q "Channels *: 1" <<< "$info" || fail "sox: $info"
sndinfo=$(sndfile-info "$work/take.iff")
grep -q "Sample Rate : 8287" <<< "$sndinfo" || fail "sndfile-info: $sndinfo"
grep -q "Frames      : 130560" <<< "$sndinfo" || fail "sndfile-info: $sndinfo"
grep -q "SMPL_C2" "$work/take.iff" || fail "no sample name SMPL_C2"
[[ $(stat -c %s "$work/take.raw") -eq 130560 ]] || fail "RAW file size"
cmp -s <(tail -c 130560 "$work/take.iff") "$work/take.raw" || fail "IFF body and RAW bytes differ"

step "B3, then OPT: A500 and LED filter on a 10 kHz tone"
jack_disconnect jack_simple_client:output1 QUILLBECK:in_1
jack_disconnect jack_simple_client:output2 QUILLBECK:in_2
# Tone bursts of 950 ms every second; their gaps make the bursts a trigger can catch.
jack_metro -n tone -b 60 -f 10000 -D 950 -a 1 -d 1 -A 0.5 > "$work/tone.log" 2>&1 &
pids+=($!)
wait_for 10 has_port tone:60_bpm || fail "no tone client"
jack_connect tone:60_bpm QUILLBECK:in_1
jack_connect tone:60_bpm QUILLBECK:in_2
click_place note_35
expect_pixel 09-b3 $(at note_35 2 2) 639fab "B3 is lit"
sleep 0.5
jack_rec -f "$work/plain.wav" -d 2 -b 16 QUILLBECK:out_1 > "$work/jack_rec-plain.log" 2>&1 || fail "jack_rec failed"
click_place options
click_place amiga_a500
click_place led
expect_pixel 10-a500-led $(at amiga_a500 3 2) 639fab "A500 is lit"
expect_pixel 10-a500-led $(at led 3 2) 639fab "LED is lit"
sleep 0.5
jack_rec -f "$work/a500-led.wav" -d 2 -b 16 QUILLBECK:out_1 > "$work/jack_rec-model.log" 2>&1 || fail "jack_rec failed"
# The circuit: 4420.97 Hz one-pole, LED two-pole at 3090.53 Hz, Q 0.6602, 5.128 Hz high-pass.
python3 "$filter_analysis" "$work/plain.wav" "$work/a500-led.wav" 10000 -28.42 0.5 \
    || fail "the monitor is not filtered as an A500 with its LED filter on"

step "TRIGGER: RECORD waits, a burst starts the take with its pre-roll"
click_place trigger
expect_pixel 11-trigger $(at trigger 3 2) 639fab "TRIGGER ON is lit"
jack_disconnect tone:60_bpm QUILLBECK:in_1
jack_disconnect tone:60_bpm QUILLBECK:in_2
sleep 0.5
click_place record
panel_height=231
sleep 2
expect_pixel 12-waiting $(at record 2 2) bb2200 "RECORD is lit red while waiting"
jack_connect tone:60_bpm QUILLBECK:in_1
jack_connect tone:60_bpm QUILLBECK:in_2
sleep 2.5
click_place record
panel_height=$panel_sample_view_height
expect_pixel 13-triggered $(at waveform 1 2) 000d08 "the take is in the waveform view"
save_through_dialog save_iff "Salva IFF" "triggered.iff" "$work/saves/triggered.iff"
# 50 ms of pre-roll at B3 PAL (31388.45 Hz) is 1569 bytes of the silence before the burst; the
# burst's first loud bytes follow (a recording started at RECORD would begin with 2 s of silence).
python3 - "$work/saves/triggered.iff" <<'PY' || fail "the triggered take does not begin with its pre-roll"
import sys
data = open(sys.argv[1], "rb").read()
at = data.index(b"BODY")
size = int.from_bytes(data[at + 4:at + 8], "big")
body = [b - 256 if b > 127 else b for b in data[at + 8:at + 8 + size]]
first_loud = next(i for i, b in enumerate(body) if abs(b) >= 5)
print("triggered take: %d bytes, first loud byte at %d" % (len(body), first_loud))
if not 1569 <= first_loud <= 1650:
    raise SystemExit("the first loud byte is at %d, expected just after 1569 bytes of pre-roll" % first_loud)
PY

step "the take made ready: PT SAFE, a loop set with the mouse and heard repeating, NORM"
loop_analysis="$(dirname "$analyse")/analyse_loop.py"
click_place amiga_off   # AMIGA OUT: OFF, so the capture is the bare take
click_place pt_safe     # PT SAFE
expect_pixel 14-pt-safe $(at pt_safe 2 8) 639fab "PT SAFE is lit"
jack_disconnect tone:60_bpm QUILLBECK:in_1
jack_disconnect tone:60_bpm QUILLBECK:in_2
click_place loop        # LOOP: over the whole take
expect_pixel 15-loop $(at loop 2 5) 639fab "LOOP is lit"
# The loop goes round the take's first gap between two bursts, so its repeats can be heard:
# the markers' columns in the waveform view, from the take saved above.
read -r loop_start_x loop_end_x < <(python3 - "$work/saves/triggered.iff" "$waveform_w" <<'PY'
import sys
width = int(sys.argv[2])
data = open(sys.argv[1], "rb").read()
at = data.index(b"BODY")
size = int.from_bytes(data[at + 4:at + 8], "big")
body = [b - 256 if b > 127 else b for b in data[at + 8:at + 8 + size]]
rate, quiet, gap = 31388, 0, None
first_loud = next(i for i, b in enumerate(body) if abs(b) >= 5)
for i in range(first_loud, size):
    quiet = quiet + 1 if abs(body[i]) < 5 else 0
    if quiet == rate // 50:  # 20 ms of silence
        gap = i
        break
start, end = max(first_loud, gap - rate // 4), min(size - 1, gap + rate // 4)
print(int(width * start / size) + 1, int(width * end / size) + 1)
PY
)
panel_origin
# The end marker (at the right edge) first, then the start marker (at the left edge).
xdotool mousemove $((px + waveform_x + waveform_w - 1)) $((py + waveform_cy)) mousedown 1 \
    mousemove $((px + waveform_x + loop_end_x)) $((py + waveform_cy)) mouseup 1
sleep 0.3
xdotool mousemove $((px + waveform_x)) $((py + waveform_cy)) mousedown 1 \
    mousemove $((px + waveform_x + loop_start_x)) $((py + waveform_cy)) mouseup 1
sleep 0.3
shot 16-loop-set
jack_rec -f "$work/looped.wav" -d 5 -b 16 QUILLBECK:out_1 > "$work/jack_rec-loop.log" 2>&1 &
rec_pid=$!
sleep 0.3
click_place play        # PLAY
wait "$rec_pid" || fail "jack_rec failed"
click_place play        # STOP
click_place norm        # NORM
expect_pixel 17-normalised $(at norm 2 5) 639fab "NORM is lit"
save_through_dialog save_iff "Salva IFF" "ready.iff" "$work/saves/ready.iff"
python3 "$loop_analysis" "$work/looped.wav" "$work/saves/ready.iff" || fail "PLAY did not repeat the loop"
python3 - "$work/saves/ready.iff" <<'PY' || fail "the saved file is not the looped, normalised, ProTracker-safe take"
import struct, sys
data = open(sys.argv[1], "rb").read()
at = data.index(b"VHDR") + 8
one_shot, repeat = struct.unpack(">II", data[at:at + 8])
at = data.index(b"BODY")
size = struct.unpack(">I", data[at + 4:at + 8])[0]
body = [b - 256 if b > 127 else b for b in data[at + 8:at + 8 + size]]
print("ready take: one-shot %d, repeat %d, body %d, first word %s, peak %d"
      % (one_shot, repeat, size, body[:2], max(abs(b) for b in body)))
assert one_shot > 0 and repeat >= 2 and one_shot % 2 == 0 and repeat % 2 == 0, "loop fields"
assert size == one_shot + repeat, "the BODY ends at the loop's end"
assert body[:2] == [0, 0], "PT SAFE: the first word is zero"
assert max(abs(b) for b in body) >= 120, "normalised: the tone at half scale now reaches full scale"
PY
sox_info=$(sox --i "$work/saves/ready.iff") || fail "sox cannot read the ready take"
grep -q "Channels *: 1" <<< "$sox_info" || fail "sox: $sox_info"

step "the ready take in the set, saved as a module through MOD's dialog, played by two trackers"
sleep 0.5 # the save dialog just closed
click_place set
expect_pixel 17-in-the-set $(at set 2 2) 639fab "SET is lit"
save_through_dialog save_mod "Salva MOD" "ready set" "$work/saves/ready set.mod"
python3 - "$work/saves/ready set.mod" "$work/saves/ready.iff" <<'PY' || fail "the module does not hold the ready take"
import struct, sys
mod, iff = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read()
at = iff.index(b"VHDR") + 8
one_shot, repeat = struct.unpack(">II", iff[at:at + 8])
at = iff.index(b"BODY")
body = iff[at + 8:at + 8 + struct.unpack(">I", iff[at + 4:at + 8])[0]]
assert mod[:20].rstrip(b"\0") == b"ready set", "the title is the name typed"
assert mod[1080:1084] == b"M.K.", "a ProTracker module"
name = mod[20:42].rstrip(b"\0")
words, finetune, volume, loop_start, loop_length = struct.unpack(">HBBHH", mod[42:50])
at = iff.index(b"NAME")
iff_name = iff[at + 8:at + 8 + struct.unpack(">I", iff[at + 4:at + 8])[0]].rstrip(b"\0")
assert name == iff_name and volume == 64, (name, iff_name, volume)
assert (words * 2, loop_start * 2, loop_length * 2) == (len(body), one_shot, repeat), "length and loop in words"
assert mod[1084 + 1024:] == body, "the slot's bytes are the take's, as SAVE IFF wrote them"
print("module: slot 1 %s, %d bytes, loop %d+%d" % (name.decode(), len(body), one_shot, repeat))
PY
# (the whole output first: grep -q closing the pipe early would end openmpt123 on SIGPIPE)
openmpt_info=$(openmpt123 --info "$work/saves/ready set.mod" 2>&1) || fail "openmpt123 cannot read the module: $openmpt_info"
grep -q "ProTracker MOD (M.K.)" <<< "$openmpt_info" || fail "openmpt123 does not take the module: $openmpt_info"
xmp --norc --nocmd --quiet --driver wav --output-file "$work/ready-set.wav" "$work/saves/ready set.mod" \
    || fail "xmp cannot play the module"
[[ $(stat -c %s "$work/ready-set.wav") -gt 100000 ]] || fail "xmp rendered nothing of the module"
sleep 0.5
click_place set # out of the set again

step "the take's tools: a sine with silence round it, TRIM, TUNE, LOOP and XFADE, saved"
click_place trigger     # TRIGGER off: the take starts at RECORD, with its silence
click_place options     # the notes again
jack_disconnect tone:60_bpm QUILLBECK:in_1 2> /dev/null || true
jack_disconnect tone:60_bpm QUILLBECK:in_2 2> /dev/null || true
click_place note_12     # C-2
click_place record
panel_height=$panel_compact_height
sleep 0.5
# The client's first output alone (its second plays three times the pitch), a plain 240 Hz sine.
jack_connect jack_simple_client:output1 QUILLBECK:in_1
jack_connect jack_simple_client:output1 QUILLBECK:in_2
sleep 1.2
jack_disconnect jack_simple_client:output1 QUILLBECK:in_1
jack_disconnect jack_simple_client:output1 QUILLBECK:in_2
sleep 0.5
click_place record
panel_height=$panel_sample_view_height
expect_pixel 18-sine-take $(at waveform 1 2) 000d08 "the sine's take is in the waveform view"
save_through_dialog save_iff "Salva IFF" "untouched.iff" "$work/saves/untouched.iff"
click_place tools
expect_pixel 19-tools $(at tools 2 5) 639fab "TOOLS is lit"
click_place trim
sleep 0.3
shot 20-trimmed
click_place tune
click_place loop        # over everything saved: from the trimmed start, with silence before it
click_place xfade
sleep 0.3
shot 21-tools-used
save_through_dialog save_iff "Salva IFF" "tools.iff" "$work/saves/tools.iff"
# TRIM, worked out here from the untouched take's bytes: the first and last byte at or above
# -48 dB of the peak, 5 ms (42 bytes at C-2) each side; the loop then ends on the saved part's
# last even byte (PT SAFE) and the file with it. TUNE: the sine's pitch counted in the bytes,
# the finetune from ProTracker's table that plays it nearest a C. XFADE: the loop's jump small.
python3 - "$work/saves/untouched.iff" "$work/saves/tools.iff" "$(dirname "$0")/../data/protracker-periods.tsv" <<'PY' \
    || fail "the tools' take is not the trimmed, tuned, crossfaded take"
import math, struct, sys

def voice(path):
    data = open(path, "rb").read()
    at = data.index(b"VHDR") + 8
    one_shot, repeat, _, rate = struct.unpack(">IIIH", data[at:at + 14])
    at = data.index(b"NAME")
    name = data[at + 8:at + 8 + struct.unpack(">I", data[at + 4:at + 8])[0]].split(b"\0")[0].decode()
    at = data.index(b"BODY")
    size = struct.unpack(">I", data[at + 4:at + 8])[0]
    return one_shot, repeat, rate, name, [b - 256 if b > 127 else b for b in data[at + 8:at + 8 + size]]

_, _, rate, name, body = voice(sys.argv[1])
assert rate == 8287 and name == "SMPL_C2", (rate, name)
peak = max(abs(b) for b in body)
loud = [i for i, b in enumerate(body) if abs(b) >= peak * 10 ** (-48 / 20)]
margin = math.ceil(0.005 * 3546895 / 428)
start, end = max(0, loud[0] - margin), min(len(body), loud[-1] + 1 + margin)
expected = (end - start) & ~1
crossings = [i for i in range(loud[0] + 1, loud[-1]) if body[i - 1] < 0 <= body[i]]
hz = (len(crossings) - 1) / (crossings[-1] - crossings[0]) * 3546895 / 428
periods = {}
for line in open(sys.argv[3]):
    if line.strip() and not line.startswith("#"):
        fine, values = line.split("\t")
        periods[int(fine)] = [int(v) for v in values.split(",")]
def off(fine):  # cents from the nearest C, played at C-2 with this finetune
    cents = 1200 * math.log2(hz * (3546895 / periods[fine][12]) / (3546895 / 428) / 261.6256)
    return abs(math.remainder(cents, 1200))
best = min(sorted(periods, key=abs), key=off)

one_shot, repeat, tuned_rate, tuned_name, tools = voice(sys.argv[2])
print("untouched %d bytes, sound %d..%d, sine %.2f Hz, finetune %+d; tools' take %d bytes at %d Hz, %s, loop %d+%d"
      % (len(body), start, end, hz, best, len(tools), tuned_rate, tuned_name, one_shot, repeat))
assert abs(len(tools) - expected) <= 4, "TRIM: %d bytes saved, expected %d" % (len(tools), expected)
assert abs(hz - 240) < 1, "the sine is 240 Hz, the bytes say %.2f" % hz
assert tuned_rate == int(3546895 / periods[best][12]), "TUNE: the rate"
assert tuned_name == "SMPL_C2" + ("" if best == 0 else " %+d" % best), "TUNE: the name"
assert one_shot == 0 and repeat == len(tools), "LOOP over everything saved"
assert abs(tools[-1] - tools[0]) < 8, "XFADE: the loop's jump is %d steps" % abs(tools[-1] - tools[0])
PY
sox_info=$(sox --i "$work/saves/tools.iff") || fail "sox cannot read the tools' take"
sox_length=$(sox --i -s "$work/saves/tools.iff")
[[ $sox_length -eq $(python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(); a=d.index(b'BODY'); print(struct.unpack('>I', d[a+4:a+8])[0])" "$work/saves/tools.iff") ]] \
    || fail "sox reads $sox_length samples: $sox_info"
click_place tools       # the notes again
click_place take_back   # the ready take, as the restart below expects it last
click_place options
click_place trigger     # TRIGGER on again
click_place amiga_a500  # AMIGA OUT: A500 again, as the restart below expects

step "X2, PROTRACKER, then quit"
click_place protracker
click_place zoom
scale=2
sleep 0.5
geometry
[[ $ww -eq 1202 ]] || fail "double size: window $ww wide"
expect_pixel 07-double-size $(at protracker 5 2) 639fab "PROTRACKER is lit"
expect_pixel 07-double-size $(at monitor 2 2) 639fab "monitoring is still on"
xdotool mousemove $((wx + ww - 17)) $((wy + 14)) click 1
wait_for 15 bash -c "! kill -0 $app_pid" || { show_app_threads; fail "the app did not quit"; }
grep -q 'name="filterState"' "$HOME/.config/QUILLBECK.settings" || fail "no stored state"
grep -q "name=\"lastSaveFolder\" val=\"$work/saves\"" "$HOME/.config/QUILLBECK.settings" \
    || fail "the save folder is not remembered: $(grep -o 'lastSaveFolder[^/]*/[^"]*' "$HOME/.config/QUILLBECK.settings")"

step "second start: settings restored, the last take kept"
panel_height=$panel_sample_view_height # the last take comes back from the takes folder
start_app second
sleep 1
geometry
[[ $wx -eq 40 && $wy -eq 30 ]] || fail "window at $wx,$wy after restart"
[[ $ww -eq 1202 ]] || fail "not restored at double size: $ww wide"
expect_pixel 08-restarted $(at monitor 2 2) 639fab "monitoring restored"
expect_pixel 08-restarted $(at protracker 5 2) 639fab "PROTRACKER restored"
expect_pixel 08-restarted $(at oktalyzer 5 2) 7f7444 "OKTALYZER not lit"
expect_pixel 08-restarted $(at waveform 1 2) 000d08 "the last take is in the waveform view"
click_place options
expect_pixel 08-restarted-options $(at amiga_a500 3 2) 639fab "A500 restored"
expect_pixel 08-restarted-options $(at trigger 3 2) 639fab "TRIGGER restored"

echo "end to end: every step passed"
