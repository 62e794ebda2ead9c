#!/usr/bin/env bash
# Audio under Wine: QUILLBECK.exe's default device (Windows Audio) is Wine's ALSA driver, whose
# default device is the ALSA JACK plug-in on a JACK server with the dummy backend. A 240 Hz sine
# from jack_simple_client goes into the app; RECORD is clicked twice; the take the app keeps in its
# takes folder is an IFF at C-2's rate that holds the sine at its pitch and level, as the Linux
# converter makes of a file of the same sine. (Not byte for byte: the take starts where RECORD was
# pressed in a sine that runs on, which a file cannot reproduce.)
#
#   app-audio-test.sh <QUILLBECK.exe> <Linux app> <panel-layout.sh> <work folder>
set -euo pipefail
app=$1 linux=$2 work=$4
source "$3"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-support.sh"
fail() { echo "FAIL: $*" >&2; [[ -n ${DISPLAY:-} ]] && import -window root "$work/failure.png" 2> /dev/null; exit 1; }
pids=()
trap 'kill "${pids[@]}" 2> /dev/null || true; wineserver --kill 2> /dev/null || true' EXIT

wine_prefix_for_test "$work/prefix"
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
# ALSA's default device is JACK, joined to the dummy backend's (silent) ports; the test connects
# its sine beside them.
cat > "$HOME/.asoundrc" <<ALSA
pcm_type.jack {
    lib "$jack_plugin"
}
pcm.!default {
    type plug
    slave.pcm "jack"
}
pcm.jack {
    type jack
    name "quillbeck-wine"
    playback_ports { 0 system:playback_1 1 system:playback_2 }
    capture_ports { 0 system:capture_1 1 system:capture_2 }
}
ALSA
jackd -n "$JACK_DEFAULT_SERVER" --no-realtime -d dummy -r 48000 -p 256 -C 2 -P 2 > "$work/jackd.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do timeout 5 jack_lsp > /dev/null 2>&1 && break; sleep 0.2; done
has_port() { timeout 5 jack_lsp 2> /dev/null | grep -qx "$1"; }

start_virtual_display "$work"
pids+=("$xvfb_pid")

# The input unmuted, as a user does in Options > Audio/MIDI Settings on the first start.
user_folder=$WINEPREFIX/drive_c/users/$(id -un)
mkdir -p "$user_folder/AppData/Roaming/QUILLBECK"
cat > "$user_folder/AppData/Roaming/QUILLBECK/QUILLBECK.settings" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="shouldMuteInput" val="0"/>
</PROPERTIES>
XML

wine "$app" > "$work/app.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 300); do find_window && break; sleep 0.2; done
find_window || fail "no app window"
for _ in $(seq 1 150); do has_port quillbeck-wine:in_000 && break; sleep 0.2; done
has_port quillbeck-wine:in_000 || fail "the app's input did not reach JACK through Wine and ALSA (see $work/app.log)"

jack_simple_client > "$work/sine.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 50); do has_port jack_simple_client:output1 && break; sleep 0.2; done
timeout 5 jack_connect jack_simple_client:output1 quillbeck-wine:in_000
timeout 5 jack_connect jack_simple_client:output1 quillbeck-wine:in_001

click_record() { # the panel sits at the bottom of the window, inside a one-pixel border
    find_window
    xdotool mousemove $((wx + 1 + record_cx)) $((wy + wh - 1 - panel_compact_height + record_cy)) click 1
}
sleep 2
click_record
sleep 2
click_record
takes=$user_folder/AppData/Local/QUILLBECK/takes
for _ in $(seq 1 100); do [[ -s $takes/take-000001.8svx ]] && break; sleep 0.2; done
[[ -s $takes/take-000001.8svx ]] || fail "no take kept in $takes"
cp "$takes/take-000001.8svx" "$work/take.iff"

# The same sine as a file, through the Linux converter.
sox -n -r 48000 -b 16 -c 1 "$work/sine.wav" synth 2 sine 240 vol 0.2
"$linux" convert -q --force -o "$work/converted.iff" "$work/sine.wav"

summary() { # an IFF: its rate, its pitch, its peak byte
    python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
vhdr = data.index(b"VHDR")
rate = struct.unpack(">H", data[vhdr + 20:vhdr + 22])[0]
body = data[data.index(b"BODY") + 8:]
values = struct.unpack("%db" % len(body), body)
peak = max(abs(v) for v in values)
# rising zero crossings with hysteresis, over the middle of the take
rises, armed = [], False
for i, v in enumerate(values):
    if v < -peak / 2: armed = True
    elif armed and v >= 0: rises.append(i); armed = False
periods = sorted(b - a for a, b in zip(rises, rises[1:]))
period = sum(periods[len(periods) // 4: 3 * len(periods) // 4]) / max(1, len(periods) // 2)
print("%d %.2f %d" % (rate, rate / period, peak))
PY
}
read -r take_rate take_pitch take_peak < <(summary "$work/take.iff")
read -r file_rate file_pitch file_peak < <(summary "$work/converted.iff")
echo "take: $take_rate Hz, pitch $take_pitch Hz, peak $take_peak; converted file: $file_rate Hz, pitch $file_pitch Hz, peak $file_peak"
[[ $take_rate == "$file_rate" ]] || fail "the take's rate is not the converter's"
python3 -c "import sys; t, f = float(sys.argv[1]), float(sys.argv[2]); sys.exit(0 if abs(t - f) <= 0.01 * f else 1)" \
    "$take_pitch" "$file_pitch" || fail "the take's pitch is not the sine's"
((take_peak >= file_peak - 1 && take_peak <= file_peak + 1)) || fail "the take's level is not the sine's"
echo "PASS"
