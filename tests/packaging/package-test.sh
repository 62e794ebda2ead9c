#!/usr/bin/env bash
# The install rules and the Debian package, checked as a packager and a user would:
#   1. `cmake --install` into a DESTDIR with another prefix puts every file where it belongs, and
#      the desktop entry and the AppStream file are valid;
#   2. `cpack -G DEB` makes quillbeck_<version>_amd64.deb with the same files under /usr,
#      computed dependencies, no build paths inside, and no lintian errors (findings printed);
#   3. installed with dpkg, LV2 hosts find the plug-in on the system path; removed, it leaves
#      no file behind.
#
#   package-test.sh <build folder> <source folder> <work folder>
set -euo pipefail
build=$(realpath "$1")
source_dir=$(realpath "$2")
work=$(realpath -m "$3")
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

app_id=app.quillbeck.Quillbeck
expected_files() { # prefix
    local p=$1
    printf '%s\n' "$p/bin/quillbeck" \
        "$p/lib/vst3/QUILLBECK.vst3/Contents/x86_64-linux/QUILLBECK.so" \
        "$p/lib/lv2/QUILLBECK.lv2/libQUILLBECK.so" "$p/lib/lv2/QUILLBECK.lv2/manifest.ttl" \
        "$p/lib/lv2/QUILLBECK.lv2/dsp.ttl" "$p/lib/lv2/QUILLBECK.lv2/ui.ttl" \
        "$p/share/applications/$app_id.desktop" "$p/share/metainfo/$app_id.metainfo.xml" \
        "$p/share/doc/quillbeck/LICENSE" "$p/share/doc/quillbeck/README.md" \
        "$p/share/doc/quillbeck/copyright" "$p/share/doc/quillbeck/changelog.gz" \
        "$p/share/doc/quillbeck/guide.md" \
        "$p/share/man/man1/quillbeck.1.gz"
    for size in 16 32 48 128 256; do
        echo "$p/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    done
    for picture in panel notes recording sample-view takes set tools options keys windows; do
        echo "$p/share/doc/quillbeck/pictures/$picture.png"
    done
}

# ---- 1. install rules ------------------------------------------------------------------------
DESTDIR="$work/destdir" cmake --install "$build" --prefix /opt/quillbeck-test > "$work/install.log"
(cd "$work/destdir" && find . -type f | sed 's|^\.||' | sort) > "$work/installed.txt"
expected_files /opt/quillbeck-test | sort > "$work/expected.txt"
diff -u "$work/expected.txt" "$work/installed.txt" || fail "cmake --install put other files than expected"
desktop-file-validate "$work/destdir/opt/quillbeck-test/share/applications/$app_id.desktop" \
    || fail "desktop entry"
grep -qx 'Categories=AudioVideo;Audio;Music;' "$work/destdir/opt/quillbeck-test/share/applications/$app_id.desktop" \
    || fail "desktop categories"
appstreamcli validate --no-net "$work/destdir/opt/quillbeck-test/share/metainfo/$app_id.metainfo.xml" \
    || fail "AppStream metainfo"
for size in 16 32 48 128 256; do
    got=$(identify -format '%wx%h' "$work/destdir/opt/quillbeck-test/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
    [[ $got == "${size}x${size}" ]] || fail "icon ${size}: $got"
done
echo "install rules: $(wc -l < "$work/installed.txt") files under the prefix; desktop entry and metainfo valid"

# ---- 2. the package --------------------------------------------------------------------------
(cd "$build" && cpack -G DEB > "$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$build"/quillbeck_*_amd64.deb)
[[ $(basename "$deb") == quillbeck_1.2.0_amd64.deb ]] || fail "package name $(basename "$deb")"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' | sort > "$work/packaged.txt"
expected_files /usr | sort > "$work/expected-usr.txt"
diff -u "$work/expected-usr.txt" "$work/packaged.txt" || fail "the package holds other files than expected"
[[ $(dpkg-deb -f "$deb" Section) == sound ]] || fail "section"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libasound2 libfreetype6 libx11-6; do
    grep -q "$library" <<< "$depends" || fail "no dependency on $library: $depends"
done
dpkg-deb -f "$deb" Maintainer | grep -q '@' || fail "maintainer"
dpkg-deb -x "$deb" "$work/contents"
if grep -rl --binary-files=text -e "$build" -e "$source_dir" "$work/contents"; then
    fail "build paths inside the package (files above)"
fi
if command -v lintian > /dev/null; then
    lintian --tag-display-limit 0 "$deb" 2> /dev/null | tee "$work/lintian.txt" || true
    ! grep -q '^E:' "$work/lintian.txt" || fail "lintian errors"
    echo "lintian: $(grep -c '^[EWIP]:' "$work/lintian.txt" || true) findings, no errors"
fi

# ---- 3. installed and removed ----------------------------------------------------------------
dpkg -r quillbeck > /dev/null 2>&1 || true
dpkg -i "$deb" > "$work/dpkg-install.log" 2>&1 || { cat "$work/dpkg-install.log"; fail "dpkg -i"; }
trap 'dpkg -r quillbeck > /dev/null 2>&1 || true' EXIT
env -u LV2_PATH lv2ls | grep -qx "https://quillbeck.app/plugins/quillbeck" || fail "lv2ls does not find the installed plug-in"
[[ -x /usr/bin/quillbeck ]] || fail "no /usr/bin/quillbeck"
# The converter runs from the installed package without a display, its libraries declared.
sox -n -r 44100 -c 2 -b 16 "$work/tone.wav" synth 0.5 sine 440
env -u DISPLAY /usr/bin/quillbeck convert -q --out-dir "$work/converted" "$work/tone.wav" \
    || fail "quillbeck convert failed from the package"
[[ -s "$work/converted/tone.iff" ]] || fail "quillbeck convert wrote nothing"
dpkg-query -W -f='${Depends}' quillbeck | grep -q libsndfile1 || fail "the package does not depend on libsndfile1"
dpkg -r quillbeck > "$work/dpkg-remove.log" 2>&1 || { cat "$work/dpkg-remove.log"; fail "dpkg -r"; }
trap - EXIT
while read -r file; do
    [[ ! -e $file ]] || fail "$file is left after removal"
done < "$work/packaged.txt"
for folder in /usr/lib/vst3/QUILLBECK.vst3 /usr/lib/lv2/QUILLBECK.lv2 /usr/share/doc/quillbeck; do
    [[ ! -e $folder ]] || fail "$folder is left after removal"
done
echo "package: $(basename "$deb"), $(wc -l < "$work/packaged.txt") files; installed, found by lv2ls, convert runs, removed without a trace"
