#!/usr/bin/env bash
# The Windows app under Wine on a virtual display draws the panel the Linux build draws: started
# afresh, its window is photographed and the panel compared pixel for pixel with the Linux
# golden picture of a fresh start, outside the scope (its trace moves) and the status bar, which
# must be one of the Linux goldens of a start without audio input or with the input muted (which
# one depends on whether Wine finds an audio device here).
#
# The whole window, as the guide shows it under "Install on Windows", must be the guide's picture
# (QUILLBECK_UPDATE_GOLDEN=1 writes it anew after an intended change).
#
#   app-panel-test.sh <QUILLBECK.exe> <golden folder> <panel-layout.sh> <work folder> <guide picture>
set -euo pipefail
app=$1 golden=$2 work=$4 guide_picture=$5
source "$3"
source "$(dirname "$0")/wine-support.sh"
fail() { echo "FAIL: $*" >&2; [[ -n ${DISPLAY:-} ]] && import -window root "$work/failure.png" 2> /dev/null; exit 1; }

wine_prefix_for_test "$work/prefix"
start_virtual_display "$work"
app_pid=
trap 'kill $app_pid $xvfb_pid 2> /dev/null || true; wineserver --kill 2> /dev/null || true' EXIT

wine "$app" > "$work/app.log" 2>&1 &
app_pid=$!
for _ in $(seq 1 300); do find_window && break; sleep 0.2; done
find_window || fail "no app window"

# The panel sits at the bottom of the window, inside a one-pixel border.
panel() { # photographs the screen and cuts the panel out as $1
    find_window || return 1
    import -window root "$work/screen.png"
    convert "$work/screen.png" -crop "${panel_width}x${panel_compact_height}+$((wx + 1))+$((wy + wh - 1 - panel_compact_height))" \
        +repage "$1"
}
# The status bar's text area at 1x: the 300 x 10 pixels the Linux panel test draws its golden of.
status_bar() { convert "$1" -crop "300x10+50+$status_line_y" +repage "$2"; }
same() { [[ $(compare -metric AE "$1" "$2" null: 2>&1) == 0 ]]; }
# The panel without the scope and the status bar, which are painted over in black.
outside_scope_and_status() {
    convert "$1" -fill black -draw "rectangle $scope_x,$scope_y $((scope_x + scope_w - 1)),$((scope_y + scope_h - 1))" \
        -draw "rectangle 50,$status_line_y 549,$((status_line_y + 9))" "$2"
}

outside_scope_and_status "$golden/fresh.png" "$work/golden-outside.png"
status=
for _ in $(seq 1 150); do # the fonts and artwork arrive at the panel's first tick
    panel "$work/panel.png" 2> /dev/null || { sleep 0.2; continue; }
    status_bar "$work/panel.png" "$work/status.png"
    for expected in no-audio-input-status input-muted-status; do
        same "$work/status.png" "$golden/$expected.png" && status=$expected
    done
    [[ -n $status ]] && break
    sleep 0.2
done
[[ -n $status ]] || fail "the status bar is neither Linux golden (see $work/panel.png)"
outside_scope_and_status "$work/panel.png" "$work/panel-outside.png"
if ! same "$work/panel-outside.png" "$work/golden-outside.png"; then
    compare "$work/panel-outside.png" "$work/golden-outside.png" "$work/difference.png" 2> /dev/null || true
    fail "the panel differs from the Linux golden picture in $(compare -metric AE "$work/panel-outside.png" \
          "$work/golden-outside.png" null: 2>&1) pixels (see $work/difference.png)"
fi

# The window with its frame, for the guide: the scope's trace is flat on a fresh start.
find_window
convert "$work/screen.png" -crop "${ww}x${wh}+$wx+$wy" +repage "$work/window.png"
if [[ ${QUILLBECK_UPDATE_GOLDEN:-} == 1 ]]; then
    cp "$work/window.png" "$guide_picture"
elif ! same "$work/window.png" "$guide_picture"; then
    fail "the window is not the guide's picture $guide_picture (see $work/window.png)"
fi
echo "PASS: the panel is the Linux golden outside the scope; status bar: $status; the window is the guide's picture"
