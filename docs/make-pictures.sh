#!/usr/bin/env bash
# Takes the user guide's pictures from the real app: a JACK dummy server, a sine into the inputs,
# Xvfb, xdotool clicking the panel at double size, ImageMagick cropping each picture to the part
# the guide's text is about and outlining, in the panel's own blue, what the text points at.
#
#   make-pictures.sh <app binary> <panel-layout.sh> <output folder> [picture...]
#
# Without picture names it makes them all: panel notes recording sample-view takes set tools
# options keys.
# The test suite makes "panel" and compares it with docs/pictures/panel.png.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/support/private-shm.sh"
source "$here/../tests/support/stop-processes.sh"

app=$1 out=$3
source "$2"
shift 3
wanted=("${@:-panel notes recording sample-view takes set tools options keys}")
wanted=(${wanted[*]})
wants() { [[ " ${wanted[*]} " == *" $1 "* ]]; }

work=$(mktemp -d /tmp/quillbeck-pictures-XXXXXX)
shots="$work/shots"
export JACK_DEFAULT_SERVER="quillbeck-pictures-$$"
source "$here/../tests/e2e/app-driver.sh"
trap 'cleanup; rm -rf "$work"' EXIT
mkdir -p "$out"

start_audio_and_display
start_app pictures
connect_sine

# Double size, as the pictures are shown; from here on clicks land at 2x.
click_place zoom
scale=2
sleep 1

# A picture: the panel's area x y w h (panel coordinates, 1x) from a fresh screenshot, at 2x,
# with outlines round the places named after it.
picture() { # name x y w h [place...]
    local name=$1 x=$2 y=$3 w=$4 h=$5
    shift 5
    sleep 0.6 # the panel's 25 ms tick has drawn what the last click changed
    shot "$name"
    panel_origin
    local draw=()
    for place in "$@"; do
        eval "local px0=\$${place}_x py0=\$${place}_y pw=\$${place}_w ph=\$${place}_h"
        draw+=(-draw "rectangle $(((px0 - x) * 2 - 3)),$(((py0 - y) * 2 - 3)) $(((px0 - x + pw) * 2 + 2)),$(((py0 - y + ph) * 2 + 2))")
    done
    convert "$shots/$name.png" -crop "$((w * 2))x$((h * 2))+$((px + x * 2))+$((py + y * 2))" +repage \
        -fill none -stroke '#639fab' -strokewidth 2 "${draw[@]}" "$out/$name.png"
    echo "picture: $out/$name.png"
    # Done once every picture asked for is made.
    local left=()
    for w in "${wanted[@]}"; do [[ $w != "$name" ]] && left+=("$w"); done
    wanted=("${left[@]}")
    if ((${#wanted[@]} == 0)); then echo "pictures made"; exit 0; fi
}

click_place monitor
wants panel && picture panel 0 0 "$panel_width" "$panel_compact_height"

click_place note_15 # D#2
wants notes && picture notes 50 111 500 120 note_15 pal ntsc fine_value
click_place note_12 # back to C-2

if wants recording; then
    click_place record
    sleep 1.5
    picture recording 50 104 500 127 record protracker oktalyzer octamed
    click_place record # the take the sample view shows
    panel_height=$panel_sample_view_height
    sleep 1
fi

if wants sample-view; then
    if ((panel_height != panel_sample_view_height)); then # a take for the sample view
        click_place record
        sleep 1.5
        click_place record
        panel_height=$panel_sample_view_height
        sleep 1
    fi
    click_place loop
    picture sample-view 0 231 "$panel_width" 80 loop norm start snap
fi

if wants takes; then
    # A second take: the stepper reads TAKE 2/2, and < would bring back the first.
    click_place record # from the sample view, which RECORD closes
    panel_height=$panel_compact_height
    sleep 1.2
    click_place record
    panel_height=$panel_sample_view_height
    sleep 1
    picture takes 380 196 170 33 take_back take_forward
fi

if wants set; then
    # Two takes in the set: the newest in slot 1, then the one before it in slot 2.
    if ((panel_height != panel_sample_view_height)); then
        for _ in 1 2; do
            click_place record
            sleep 1.2
            click_place record
            sleep 1
        done
        panel_height=$panel_sample_view_height
    fi
    click_place set
    click_place take_back
    click_place set
    picture set 150 196 290 33 set chip_memory save_mod save_kit kit_slots
fi

if wants tools; then
    if ((panel_height != panel_sample_view_height)); then # a take for the tools
        click_place record
        sleep 1.5
        click_place record
        panel_height=$panel_sample_view_height
        sleep 1
    fi
    click_place tools
    click_place trim
    click_place fade_out
    picture tools 0 104 "$panel_width" 207 tools trim fade_out tune undo
    click_place tools
fi

click_place options
wants options && picture options 50 140 500 60 options
if wants keys; then
    click_place keys
    picture keys 50 140 500 60 keys
    click_place keys
fi
click_place options
echo "pictures made"
