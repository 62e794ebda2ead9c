#!/usr/bin/env bash
# Audio under Wine: QUILLBECK.exe's default device (Windows Audio) is Wine's ALSA driver, whose
# default device is the ALSA JACK plug-in on a JACK server with the dummy backend. A 240 Hz sine
# from jack_simple_client (a table of 200 floats played round and round) goes into the app, which
# has Wine's input open alone; RECORD is clicked twice; the take the app keeps in its takes folder
# is byte for byte what the Linux converter makes of a file of the same table, started where the
# take started (found by trying the table's 200 starts) and as long as the recording was.
#
# The JACK server runs without real-time scheduling beside whatever else the machine does, so a
# cycle now and then ends late for Wine's client (the server says "XRun"), or Wine finds the ALSA
# buffer overrun and starts the device again (its "read failed"): the sine then has a gap on its
# way in, which no program on the far side can mend. A take that differs is recorded again, at
# most twice, only when such a gap was reported while it was recorded; without one it fails.
#
#   app-audio-test.sh <QUILLBECK.exe> <Linux app> <panel-layout.sh> <work folder>
set -euo pipefail
app=$1 linux=$2 work=$4
source "$3"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-support.sh"
fail() { echo "FAIL: $*" >&2; [[ -n ${DISPLAY:-} ]] && import -window root "$work/failure.png" 2> /dev/null; exit 1; }

wine_prefix_for_test "$work/prefix"
# The helpers end before the server: a JACK client whose server is gone can hang as it closes.
helpers=() server=
any_alive() { local pid; for pid; do kill -0 "$pid" 2> /dev/null && return 0; done; return 1; }
cleanup() {
    kill "${helpers[@]}" 2> /dev/null || true
    wineserver --kill 2> /dev/null || true
    for _ in $(seq 1 20); do any_alive "${helpers[@]}" || break; sleep 0.1; done
    kill -KILL "${helpers[@]}" 2> /dev/null || true
    [[ -z $server ]] || { kill "$server" 2> /dev/null; wait "$server" 2> /dev/null; } || true
}
trap cleanup EXIT # (after the prefix, whose own trap this one replaces)
export HOME=$work/home JACK_DEFAULT_SERVER=quillbeck-wine-audio JACK_NO_AUDIO_RESERVATION=1
mkdir -p "$HOME"
# The ALSA JACK plug-in from Debian's package, unpacked for this test alone: installed, the
# package would give every ALSA program on the machine JACK and PulseAudio devices, and the Linux
# app's first start would choose ALSA over JACK.
plugins=$work/alsa-plugins
jack_plugin=$plugins/usr/lib/x86_64-linux-gnu/alsa-lib/libasound_module_pcm_jack.so
if [[ ! -f $jack_plugin ]]; then
    rm -rf "$plugins" "$work"/libasound2-plugins_*.deb
    (cd "$work" && apt-get download -qq -o APT::Sandbox::User=root libasound2-plugins > /dev/null) \
        || fail "cannot fetch Debian's libasound2-plugins"
    dpkg-deb -x "$work"/libasound2-plugins_*.deb "$plugins"
fi
# ALSA's default device is JACK itself, its two inputs joined to the sine's first output: the
# plug-in joins them when the device starts, and again when it starts after an overrun (stopping
# drops every connection, so a sine joined by hand would be gone from then on). No "plug" in
# between: it would offer 44.1 kHz too, which JUCE prefers, and convert with the whole periods'
# ratio (256 to 235 frames: 240 Hz came out 240.2). Alone, the device offers only the server's
# rate and float samples, which pass unchanged.
cat > "$HOME/.asoundrc" <<ALSA
pcm_type.jack {
    lib "$jack_plugin"
}
pcm.!default {
    type jack
    name "quillbeck-wine"
    playback_ports { 0 system:playback_1 1 system:playback_2 }
    capture_ports { 0 jack_simple_client:output1 1 jack_simple_client:output1 }
}
ALSA
jackd -n "$JACK_DEFAULT_SERVER" --no-realtime -d dummy -r 48000 -p 256 -C 2 -P 2 > "$work/jackd.log" 2>&1 &
server=$!
for _ in $(seq 1 100); do timeout 5 jack_lsp > /dev/null 2>&1 && break; sleep 0.2; done
kill -0 "$server" 2> /dev/null || fail "the JACK server $JACK_DEFAULT_SERVER did not start (see $work/jackd.log; one left by an earlier run is ended with: pkill -f 'jackd -n $JACK_DEFAULT_SERVER')"
has_port() { timeout 5 jack_lsp 2> /dev/null | grep -qx "$1"; }
jack_simple_client > "$work/sine.log" 2>&1 &
helpers+=($!)
for _ in $(seq 1 50); do has_port jack_simple_client:output1 && break; sleep 0.2; done
has_port jack_simple_client:output1 || fail "no sine from jack_simple_client (see $work/sine.log)"

start_virtual_display "$work"
helpers+=("$xvfb_pid")

# The input unmuted and opened alone (no output device), as a user sets them in Options >
# Audio/MIDI Settings. With Wine's output open as well, JUCE's Windows Audio device hands the app
# zeros for input that has not come in yet whenever the output side runs ahead: Wine's output and
# input are two streams with timers of their own, and twice a take had 10 ms of silence in it,
# 0.9 s in (82 zero bytes, the sine going on after them where it had stopped).
user_folder=$WINEPREFIX/drive_c/users/$(id -un)
mkdir -p "$user_folder/AppData/Roaming/QUILLBECK"
cat > "$user_folder/AppData/Roaming/QUILLBECK/QUILLBECK.settings" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="shouldMuteInput" val="0"/>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="Windows Audio" audioOutputDeviceName="" audioInputDeviceName="In: default"
                 audioDeviceRate="48000" audioDeviceInChans="11"/>
  </VALUE>
</PROPERTIES>
XML

WINEDEBUG=-all,warn+alsa wine "$app" > "$work/app.log" 2>&1 & # (its ALSA warnings: an overrun says "read failed")
helpers+=($!)
for _ in $(seq 1 300); do find_window && break; sleep 0.2; done
find_window || fail "no app window"
for _ in $(seq 1 150); do has_port quillbeck-wine:in_000 && break; sleep 0.2; done
has_port quillbeck-wine:in_000 || fail "the app's input did not reach JACK through Wine and ALSA (see $work/app.log)"

sine_joined() {
    timeout 5 jack_lsp -c > "$work/ports.txt" 2> /dev/null
    grep -A2 '^jack_simple_client:output1$' "$work/ports.txt" | grep -q 'quillbeck-wine:in_000'
}
for _ in $(seq 1 50); do sine_joined && break; sleep 0.2; done
sine_joined || fail "the sine is not joined to the app's input (ports: $work/ports.txt)"
! grep -q ':out_' "$work/ports.txt" || fail "the app opened Wine's output too: the input-only setup in its settings was not used (ports: $work/ports.txt)"

# The panel sits under the title bar, inside a one-pixel border; a take adds the sample view below it.
find_window
panel_top=$((wh - 1 - panel_compact_height))
click_record() {
    find_window
    xdotool mousemove $((wx + 1 + record_cx)) $((wy + panel_top + record_cy)) click 1
}
# The gaps the server and Wine reported so far.
gaps_reported() { echo $(($(grep -c 'XRun' "$work/jackd.log") + $(grep -c 'read failed' "$work/app.log"))); }

# The same sine as a file, through the Linux converter: jack_simple_client's table, started at
# each of its 200 places until the take's first bytes agree, then cut where the take ends.
cat > "$work/compare.py" <<'PY'
import math, struct, subprocess, sys
linux, take_path, work = sys.argv[1:]
f32 = lambda v: struct.unpack("<f", struct.pack("<f", v))[0]
table = [f32(0.2 * f32(math.sin(i / 200 * math.pi * 2))) for i in range(200)]

def body(iff):
    at = iff.index(b"BODY")
    return iff[at + 8:at + 8 + struct.unpack(">I", iff[at + 4:at + 8])[0]]

def converted(start, frames):
    data = struct.pack("<%df" % frames, *(table[(start + i) % 200] for i in range(frames)))
    wav = work + "/sine.wav"
    with open(wav, "wb") as f: # 32-bit float, mono, 48 kHz
        f.write(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt "
                + struct.pack("<IHHIIHH", 16, 3, 1, 48000, 4 * 48000, 4, 32) + b"data" + struct.pack("<I", len(data)) + data)
    subprocess.run([linux, "convert", "-q", "--force", "-o", work + "/converted.iff", wav], check=True)
    return open(work + "/converted.iff", "rb").read()

take = open(take_path, "rb").read()
taken = body(take)
amiga_rate = 8287 # C-2 on a PAL Amiga, the app's default note
probe = 64 * 48000 // amiga_rate + 400 # frames for the take's first 64 bytes, from any start
start = next((s for s in range(200) if body(converted(s, probe))[:64] == taken[:64]), None)
if start is None:
    raise SystemExit("no start of the sine gives the take's first 64 bytes %s" % list(struct.unpack("64b", taken[:64])))
# The frames the recording held: the fewest that make as many bytes as the take has.
frames = max(probe, int(len(taken) * 48000 / amiga_rate) - 200)
while len(body(converted(start, frames))) < len(taken):
    frames += 40
while len(body(converted(start, frames - 1))) >= len(taken):
    frames -= 1
whole = converted(start, frames)
if whole != take:
    made = body(whole)
    if made == taken:
        raise SystemExit("from the sine's sample %d, %d frames: the sound is the same, the header is not" % (start, frames))
    same = sum(a == b for a, b in zip(made, taken))
    first = next((i for i, (a, b) in enumerate(zip(made, taken)) if a != b), min(len(made), len(taken)))
    raise SystemExit("from the sine's sample %d, %d frames: %d of the take's %d bytes agree; the first that differs is "
                     "byte %d, %.1f s into the take (where the sine broke on its way in)"
                     % (start, frames, same, len(taken), first, first / amiga_rate))
print("the take is the converter's file of the sine from its sample %d, %d frames: %d bytes, byte for byte"
      % (start, frames, len(take)))
PY

takes=$user_folder/AppData/Local/QUILLBECK/takes
sleep 2
for attempt in 1 2 3; do
    take=$takes/$(printf 'take-%06d.8svx' "$attempt")
    gaps=$(gaps_reported)
    click_record
    sleep 2
    click_record
    for _ in $(seq 1 100); do [[ -s $take ]] && break; sleep 0.2; done
    [[ -s $take ]] || fail "no take kept in $takes"
    sleep 0.5 # (a gap in the last cycles is reported after them)
    gaps=$(($(gaps_reported) - gaps))
    cp "$take" "$work/take-$attempt.iff"
    if python3 "$work/compare.py" "$linux" "$work/take-$attempt.iff" "$work"; then
        echo "PASS"
        exit 0
    fi
    ((gaps > 0)) || fail "the take is not what the Linux converter makes of the same sine, and no gap was reported on its way in"
    echo "take $attempt: the sine had $gaps gap(s) on its way in (jackd.log's XRun, app.log's read failed); recording again" >&2
done
fail "the take is not what the Linux converter makes of the same sine: three takes in a row met gaps on the way in"
