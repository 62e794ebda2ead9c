# Sourced by the scripts that drive the stand-alone app in a virtual display: a JACK server
# (dummy backend) and Xvfb, the app started and found, clicks at the places of the panel's
# layout table, screenshots and the colour of a panel pixel, saves through the real dialog.
#
# The sourcing script sets app, work and shots (folders made empty here), sources the build's
# panel-layout.sh, and calls start_audio_and_display once. Every wait is bounded.

rm -rf "$work" "$shots"
mkdir -p "$work/home/.config" "$shots"
export HOME="$work/home"
export XDG_DATA_HOME="$HOME/.local/share" # where the app keeps its takes
takes="$XDG_DATA_HOME/quillbeck/takes"
export JACK_NO_AUDIO_RESERVATION=1

pids=()
cleanup() {
    stop_processes "${pids[@]}"
    pkill -f "jackd -n $JACK_DEFAULT_SERVER" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; [[ -n "${DISPLAY:-}" ]] && import -window root "$shots/failure.png" 2>/dev/null; exit 1; }
step() { echo "--- $*"; }

# A JACK tool that meets a server busy removing a client (a quit or killed app, on a loaded
# machine) may block: every call is bounded, so a wait that polls one stays bounded too.
for jack_tool in jack_lsp jack_connect jack_disconnect; do
    eval "$jack_tool() { timeout 10 $jack_tool \"\$@\"; }"
done

# Waits up to $1 seconds for the command in the remaining arguments to succeed.
wait_for() {
    local limit=$1; shift
    local deadline=$((SECONDS + limit))
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || return 1
        sleep 0.2
    done
}

has_port() { jack_lsp 2>/dev/null | grep -qx "$1"; }

app_pid=""
window=""
start_app() {
    "$app" > "$work/app-$1.log" 2>&1 &
    app_pid=$!
    pids+=("$app_pid")
    wait_for 30 xdotool search --name '^QUILLBECK$' || fail "no app window"
    window=$(xdotool search --name '^QUILLBECK$' | head -n1)
    wait_for 20 has_port QUILLBECK:in_1 || fail "the app did not join the JACK server"
    sleep 1
}

geometry() { # sets wx wy ww wh
    eval "$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^X=/wx=/p; s/^Y=/wy=/p; s/^WIDTH=/ww=/p; s/^HEIGHT=/wh=/p')"
}

# The panel sits at the bottom of the window, inside a one-pixel border; scale is 1 or 2.
scale=1
panel_origin() {
    geometry
    px=$((wx + 1))
    py=$((wy + wh - 1 - panel_height * scale))
}
panel_height=$panel_compact_height

# The pointer comes to the place and moves on it before the click, as a hand's does (see
# quit_with_close_button): a jump and a click at once, half a second after a save dialog closed,
# once went to the button the pointer had come from as JUCE still saw it (SAVE IFF, not SET).
click_panel() { # x y in panel coordinates
    panel_origin
    xdotool mousemove $((px + $1 * scale - 1)) $((py + $2 * scale))
    sleep 0.1
    xdotool mousemove $((px + $1 * scale)) $((py + $2 * scale)) click 1
    sleep 0.3
}

# A point of a place of the panel's layout: its centre, or an offset from its top-left corner.
at() { # name [dx dy]
    if (($# == 1)); then eval "echo \$${1}_cx \$${1}_cy"; else eval "echo \$((${1}_x + $2)) \$((${1}_y + $3))"; fi
}
click_place() { # name: its centre
    click_panel $(at "$1")
}

shot() { import -window root "$shots/$1.png"; }

# The colour of a panel pixel in the last screenshot of that name, as rrggbb.
pixel() { # name x y
    panel_origin
    convert "$shots/$1.png" -format '%[hex:p{'$((px + $2 * scale))','$((py + $3 * scale))'}]' info: | cut -c1-6
}

# Photographs the screen as $1 until the panel pixel shows the colour: the panel follows the
# engine on its 25 ms timer, later on a loaded machine, so this waits for it, at most 10 s.
expect_pixel() { # name x y rrggbb what
    local got deadline=$((SECONDS + 10))
    while :; do
        shot "$1"
        got=$(pixel "$1" "$2" "$3")
        [[ "${got,,}" == "${4,,}" ]] && return 0
        ((SECONDS < deadline)) || fail "$5: pixel ($2, $3) is $got, expected $4 (see $shots/$1.png)"
        sleep 0.3
    done
}


start_audio_and_display() {
    step "audio server and display"
    jackd -n "$JACK_DEFAULT_SERVER" --no-realtime -d dummy -r 48000 -p 256 > "$work/jackd.log" 2>&1 &
    pids+=($!)
    wait_for 20 jack_lsp || fail "jackd did not start"
    start_display
}

# Xvfb, and the app's settings file with the input unmuted and the window at a known place.
# A held key repeats as on a desktop (after 0.66 s, 25 a second): the app asks X11 to send the
# repeats as presses alone, so a take held by a key plays on (JUCE otherwise took a repeat's
# release for the key let go now and then, and the take started again).
start_display() {
    exec 3> "$work/display"
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
    pids+=($!)
    wait_for 20 test -s "$work/display" || fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$work/display")"
    cat > "$HOME/.config/QUILLBECK.settings" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="shouldMuteInput" val="0"/>
  <VALUE name="windowX" val="40"/>
  <VALUE name="windowY" val="30"/>
</PROPERTIES>
XML
}

# A sine from jack_simple_client into both inputs.
connect_sine() {
    jack_simple_client > "$work/sine.log" 2>&1 &
    pids+=($!)
    wait_for 10 has_port jack_simple_client:output1 || fail "no sine client"
    jack_connect jack_simple_client:output1 QUILLBECK:in_1
    jack_connect jack_simple_client:output2 QUILLBECK:in_2
}

# The app's threads where they stand, for a failure where it seems hung (bounded).
show_app_threads() {
    echo "the app's threads ($(grep -E '^State' "/proc/$app_pid/status" 2> /dev/null || echo 'no process')):" >&2
    for task in /proc/"$app_pid"/task/*; do
        [[ -r $task/stat ]] && echo "  $(cut -d' ' -f2,3 "$task/stat") in $(cat "$task/wchan" 2> /dev/null)" >&2
    done
    timeout 60 gdb -batch -p "$app_pid" -ex "thread apply all bt 16" 2>&1 | grep -E "^Thread|^#|ptrace|Could not" >&2 || true
}

# Quits with the window's close button (at 1x or 2x) and waits for the app to end. The pointer
# comes to the button and moves on it before the click, as a hand's does: a pointer that jumps
# there in one step and clicks at once, within half a second of a JACK client leaving the app's
# inputs, was taken by JUCE for still being over the control it came from about half the time
# (8 of 15 tries), and the click went there.
quit_with_close_button() {
    geometry
    xdotool mousemove $((wx + ww - 18)) $((wy + 14))
    sleep 0.2
    xdotool mousemove $((wx + ww - 17)) $((wy + 14)) click 1
    wait_for 15 bash -c "! kill -0 $app_pid" || { show_app_threads; fail "the app did not quit"; }
}

# Saves with the keyboard alone, as a user would: the dialog opens (a click on the save button, or
# its shortcut) with the focus in its file-name box, the name (or a whole path) is typed and
# Return saves.
# Opens a dialog (a click on a button, or its shortcut), waits for its window and types into its
# name box, where it has the keyboard.
type_into_dialog() { # button|key:KEYS title text
    if [[ $1 == key:* ]]; then xdotool key "${1#key:}"; else click_place "$1"; fi
    wait_for 15 xdotool search --name "^$2\$" || fail "no dialog '$2'"
    sleep 0.8
    xdotool type --delay 15 "$3"
}

save_through_dialog() { # button|key:KEYS title typed-name expected-file
    type_into_dialog "$1" "$2" "$3"
    sleep 0.2
    shot "dialog-$2"
    xdotool key Return
    wait_for 15 test -s "$4" || fail "'$4' was not written by typing '$3' and Return (see $shots/dialog-$2.png)"
    wait_for 10 bash -c "! xdotool search --name '^$2\$'" || fail "the dialog '$2' stayed open"
}

