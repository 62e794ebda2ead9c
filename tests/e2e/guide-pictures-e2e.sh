#!/usr/bin/env bash
# The user guide's pictures never drift from the app: docs/make-pictures.sh makes "panel" again
# from the real app and it must equal docs/pictures/panel.png pixel for pixel, except inside the
# scope, whose trace follows the sine's phase.
#
#   guide-pictures-e2e.sh <app binary> <panel-layout.sh> <work folder>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
app=$1 layout=$2 work=$3
source "$layout"
rm -rf "$work" && mkdir -p "$work"

bash "$here/../../docs/make-pictures.sh" "$app" "$layout" "$work" panel
committed="$here/../../docs/pictures/panel.png"

# The scope's place at 2x, blacked out in both.
mask=(-fill black -draw "rectangle $((scope_x * 2)),$((scope_y * 2)) $(((scope_x + scope_w) * 2 - 1)),$(((scope_y + scope_h) * 2 - 1))")
convert "$work/panel.png" "${mask[@]}" "$work/made.png"
convert "$committed" "${mask[@]}" "$work/committed.png"
[[ $(identify -format '%wx%h' "$work/made.png") == $(identify -format '%wx%h' "$work/committed.png") ]] \
    || { echo "FAIL: the picture is $(identify -format '%wx%h' "$work/made.png"), the guide's $(identify -format '%wx%h' "$work/committed.png")"; exit 1; }
differing=$(compare -metric AE "$work/made.png" "$work/committed.png" "$work/difference.png" 2>&1 || true)
[[ $differing == 0 ]] || { echo "FAIL: $differing pixels differ from the guide's picture outside the scope (see $work/difference.png); run docs/make-pictures.sh"; exit 1; }
echo "guide pictures: panel.png as the app draws it now, outside the scope"
