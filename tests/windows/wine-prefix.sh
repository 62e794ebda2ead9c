# Sourced by the tests that run the Windows build under Wine: a Wine prefix of the test's own in
# $1 (made afresh, so nothing from another run or the user's ~/.wine is seen), Wine's own
# messages off, no prompt for Mono or Gecko, and a wine server that ends with the test.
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
