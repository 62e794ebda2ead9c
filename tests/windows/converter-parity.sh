#!/usr/bin/env bash
# QUILLBECK.exe convert under Wine writes byte for byte what the Linux build writes: every
# output format and tracker, both clocks, both samplings, dither, the take's tools, a module and
# a kit, from fixture files of each container (WAV, AIFF, FLAC, Ogg Vorbis, Opus, MP3) and a name
# beyond ASCII. Each row runs both converters on the same inputs into folders of their own.
# First the two builds' decoders must give the same floats for every input and for Ogg Vorbis
# files of each rate, channel count and quality (sox's dither makes the inputs anew each run).
#
#   converter-parity.sh <Linux app> <QUILLBECK.exe> <work folder> <Linux quillbeck_read_as_floats> \
#                       <Windows quillbeck_read_as_floats.exe>
set -euo pipefail
linux=$1 windows=$2 work=$3 linux_reader=$4 windows_reader=$5
source "$(dirname "$0")/wine-support.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

wine_prefix_for_test "$work/prefix"
inputs=$work/inputs
rm -rf "$inputs"
mkdir -p "$inputs"
(
    cd "$inputs"
    sox -n -r 44100 -b 16 -c 1 sine.wav synth 0.6 sine 440 fade 0.01 0.6 0.1
    sox -n -r 48000 -b 24 -c 2 saw.aiff synth 0.5 saw 220 saw 330 gain -3
    sox -n -r 96000 -b 24 -c 1 sweep.flac synth 0.4 sine 100-8000
    sox -n -r 44100 -c 2 pad.ogg synth 0.7 triangle 110 sine 165 gain -6
    ffmpeg -loglevel error -f lavfi -i "sine=frequency=196:duration=0.5" -ar 48000 -c:a libopus voice.opus
    ffmpeg -loglevel error -f lavfi -i "sine=frequency=523:duration=0.6" -ac 2 -ar 44100 -c:a libmp3lame -b:a 128k \
        bell.mp3
    sox -n -r 22050 -b 8 -c 1 "Glöckchen ♪.wav" synth 0.3 sine 880 gain -12
    sox -n -r 44100 -b 16 -c 1 quiet.wav synth 1.0 sine 330 gain -30 pad 0.2 0.3
)
files=(sine.wav saw.aiff sweep.flac pad.ogg voice.opus bell.mp3 "Glöckchen ♪.wav" quiet.wav)

# The decoders: the floats the app reads, before anything quantises them.
[[ -x $linux_reader ]] || fail "no $linux_reader: build the Linux tree's tests first"
decoded=(sine.wav saw.aiff sweep.flac pad.ogg voice.opus bell.mp3 quiet.wav)
(
    cd "$inputs"
    for rate in 22050 48000 96000; do
        for quality in -1 5 10; do
            sox -n -r $rate -c 2 -C $quality "vorbis-$rate-q$quality.ogg" synth 0.8 sine 50-15000 triangle 331 gain -4
        done
    done
)
decoded+=("$inputs"/vorbis-*.ogg)
rm -rf "$work/floats-linux" "$work/floats-windows"
mkdir -p "$work/floats-linux" "$work/floats-windows"
(cd "$inputs" && "$linux_reader" "$work/floats-linux" "${decoded[@]##*/}") > /dev/null \
    || fail "the Linux build could not read the inputs"
(cd "$inputs" && timeout 300 wine "$windows_reader" "$(windows_path "$work/floats-windows")" "${decoded[@]##*/}") \
    > /dev/null || fail "the Windows build could not read the inputs"
for file in "${decoded[@]##*/}"; do
    if ! cmp -s "$work/floats-linux/$file.f32" "$work/floats-windows/$file.f32"; then
        differing=$(cmp -l "$work/floats-linux/$file.f32" "$work/floats-windows/$file.f32" 2> /dev/null | wc -l || true)
        fail "$file: the Windows build decodes other samples ($differing bytes of $(stat -c %s "$work/floats-linux/$file.f32") differ)"
    fi
done
echo "ok: the decoders give the same floats for ${#decoded[@]} files"

# One row: a label, then the converter's arguments; IN stands for every input file and OUT for
# the row's output folder.
rows=(
    "defaults|--out-dir OUT IN"
    "raw protracker|--format raw --tracker protracker --out-dir OUT IN"
    "wav octamed ntsc|--format wav --tracker octamed --ntsc --note A#3 --out-dir OUT IN"
    "clean dither finetune|--sampling clean --dither --finetune -5 --note D-1 --out-dir OUT IN"
    "tools|--gain 6 --trim=-40 --fix-dc --boost --fade-in 20 --fade-out 40 --normalise --pt-safe --out-dir OUT IN"
    "loop and crossfade|--start 256 --loop 512:2000 --xfade=5 --out-dir OUT IN"
    "trigger and tune|--trigger -30 --pre-roll 20 --tune -o OUT/quiet.iff quiet.wav"
    "module|--mod OUT/set.mod sine.wav@C-1 saw.aiff@C-3 pad.ogg \"Glöckchen ♪.wav\""
    "kit|--kit OUT/drums.iff --equal-slots sine.wav saw.aiff sweep.flac"
)

run_row() { # converter ("linux" or "windows") arguments output-folder
    local which=$1 arguments=$2 out=$3
    mkdir -p "$out"
    local named=$out # as the converter's system names it
    [[ $which == windows ]] && named=$(windows_path "$out")
    arguments=${arguments//OUT/\"$named\"}
    local quoted_files
    quoted_files=$(printf '"%s" ' "${files[@]}")
    arguments=${arguments//IN/$quoted_files}
    if [[ $which == linux ]]; then
        (cd "$inputs" && eval "\"$linux\" convert -q $arguments")
    else
        (cd "$inputs" && eval "timeout 300 wine \"$windows\" convert -q $arguments") | tr -d '\r'
    fi
}

compared=0
for row in "${rows[@]}"; do
    label=${row%%|*} arguments=${row#*|}
    rm -rf "$work/linux" "$work/windows"
    run_row linux "$arguments" "$work/linux" || fail "$label: the Linux converter failed"
    run_row windows "$arguments" "$work/windows" || fail "$label: the Windows converter failed"
    listing_linux=$(cd "$work/linux" && find . -type f | sort)
    listing_windows=$(cd "$work/windows" && find . -type f | sort)
    [[ -n $listing_linux ]] || fail "$label: nothing was written"
    [[ "$listing_linux" == "$listing_windows" ]] || fail "$label: other files: $listing_linux / $listing_windows"
    while IFS= read -r file; do
        cmp "$work/linux/$file" "$work/windows/$file" || fail "$label: $file differs"
        compared=$((compared + 1))
    done <<< "$listing_linux"
    echo "ok: $label ($(wc -l <<< "$listing_linux") files)"
done
echo "PASS: $compared files the same"
