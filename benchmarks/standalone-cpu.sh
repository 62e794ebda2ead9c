#!/usr/bin/env bash
# CPU use of the stand-alone app over 10 s while monitoring a sine, at 1x and at 2x, under Xvfb
# on a JACK dummy server, next to its floor measured in the same run: the app running with its
# input unplugged and nothing on the panel moving (JACK's cycle, JUCE's timers, the event loop).
# Each round starts the app afresh and measures floor, 1x and 2x; the last lines give the median
# of the rounds (QUILLBECK_CPU_ROUNDS, 3 unless set). Prints figures; not a test.
#
#   benchmarks/standalone-cpu.sh build/QUILLBECK_artefacts/Release/Standalone/QUILLBECK [build/panel-layout.sh]
#
# The panel's places come from the layout the build wrote (by default beside the app's build).
set -euo pipefail
source "$(dirname "$0")/../tests/support/private-shm.sh"
source "$(dirname "$0")/../tests/support/stop-processes.sh"
app=$1
layout=${2:-$(dirname "$app")/../../../panel-layout.sh}
source "$layout"
rounds=${QUILLBECK_CPU_ROUNDS:-3}
work=$(mktemp -d)
export HOME="$work/home" JACK_DEFAULT_SERVER="quillbeck-cpu" JACK_NO_AUDIO_RESERVATION=1
mkdir -p "$HOME/.config"
pids=()
trap 'stop_processes "${pids[@]}"; rm -rf "$work"' EXIT

jackd -n "$JACK_DEFAULT_SERVER" --no-realtime -d dummy -r 48000 -p 256 > /dev/null 2>&1 & pids+=($!)
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp > /dev/null 2>&1 & pids+=($!)
for _ in $(seq 50); do [[ -s "$work/display" ]] && break; sleep 0.2; done
export DISPLAY=":$(head -n1 "$work/display")"
sleep 1
jack_simple_client > /dev/null 2>&1 & pids+=($!)

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$app_pid/stat"; }
measure() { # prints the app's share of one core over 10 s, in per cent
    local before after
    before=$(cpu_ticks)
    sleep 10
    after=$(cpu_ticks)
    awk -v ticks=$((after - before)) -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.1f", 100 * ticks / hz / 10 }'
}
report() { # label use floor
    if [[ -z $3 ]]; then
        printf '%-30s %5.1f %% of one core\n' "$1" "$2"
    else
        awk -v label="$1" -v use="$2" -v floor="$3" \
            'BEGIN { printf "%-30s %5.1f %% of one core (%+.1f over the floor)\n", label, use, use - floor }'
    fi
}
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

floors=() ones=() twos=()
for round in $(seq "$rounds"); do
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES><VALUE name="shouldMuteInput" val="0"/><VALUE name="windowX" val="40"/><VALUE name="windowY" val="30"/></PROPERTIES>\n' \
        > "$HOME/.config/QUILLBECK.settings"
    "$app" > /dev/null 2>&1 & app_pid=$!
    for _ in $(seq 100); do xdotool search --name '^QUILLBECK$' > /dev/null 2>&1 && break; sleep 0.2; done
    sleep 2
    window=$(xdotool search --name '^QUILLBECK$' | head -n1)

    floor=$(measure)
    jack_connect jack_simple_client:output1 QUILLBECK:in_1
    jack_connect jack_simple_client:output2 QUILLBECK:in_2
    eval "$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^X=/wx=/p; s/^Y=/wy=/p; s/^HEIGHT=/wh=/p')"
    panel_y=$((wy + wh - 1 - panel_compact_height))
    xdotool mousemove $((wx + 1 + monitor_cx)) $((panel_y + monitor_cy)) click 1   # MONITOR
    sleep 1
    one=$(measure)
    xdotool mousemove $((wx + 1 + zoom_cx)) $((panel_y + zoom_cy)) click 1         # X2
    sleep 1
    two=$(measure)
    stop_processes "$app_pid"

    echo "round $round of $rounds"
    report "  floor: idle, input unplugged" "$floor" ""
    report "  monitoring, 1x" "$one" "$floor"
    report "  monitoring, 2x" "$two" "$floor"
    floors+=("$floor") ones+=("$one") twos+=("$two")
done

echo "median of $rounds rounds"
report "  floor: idle, input unplugged" "$(median "${floors[@]}")" ""
report "  monitoring, 1x" "$(median "${ones[@]}")" "$(median "${floors[@]}")"
report "  monitoring, 2x" "$(median "${twos[@]}")" "$(median "${floors[@]}")"
