# Sourced by the tests that run the Windows build under Wine.

# A Wine prefix of the test's own in $1 (made afresh, so nothing from another run or the user's
# ~/.wine is seen), Wine's own messages off, no prompt for Mono or Gecko, and a wine server that
# ends with the test.
wine_prefix_for_test() {
    export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    timeout 300 wineboot --init > "$WINEPREFIX.boot.log" 2>&1 || { echo "FAIL: wineboot could not make $WINEPREFIX" >&2; exit 1; }
    timeout 120 wineserver --wait
    trap 'wineserver --kill 2> /dev/null || true' EXIT
}

# A path of this machine as Windows programs under Wine name it.
windows_path() { timeout 60 winepath --windows "$1" 2> /dev/null; }

# A virtual display of the test's own in $DISPLAY (Xvfb picks a free number); its pid in xvfb_pid.
start_virtual_display() { # work folder
    exec 3> "$1/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp > "$1/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 100); do [[ -s $1/display ]] && break; sleep 0.1; done
    export DISPLAY=":$(head -n1 "$1/display")"
}

# The app's window as shown, in $window (Wine makes and drops others of the same name while the
# app starts), and its place and size in wx wy ww wh.
find_window() {
    window=$(xdotool search --onlyvisible --name '^QUILLBECK$' 2> /dev/null | tail -n1)
    [[ -n $window ]] || return 1
    eval "$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^X=/wx=/p; s/^Y=/wy=/p; s/^WIDTH=/ww=/p; s/^HEIGHT=/wh=/p')"
}
