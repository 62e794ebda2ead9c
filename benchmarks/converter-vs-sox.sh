#!/usr/bin/env bash
# `quillbeck convert` beside sox, the tool most of today's sample converters are built on, and
# beside libsndfile alone decoding the same files (the floor), all in one run. The floor is
# measured twice: libsndfile reading each file itself (the goal's measure), and libsndfile reading
# through the converter's own file input (64 KB reads), so that the second ratio is the
# converter's own work: the capture chain, the take and writing the outputs.
#   - 200 files of 3 s, 44.1 kHz 16-bit stereo WAV, then 48 kHz 24-bit stereo FLAC;
#   - sox one process per file, as those converters run it: sox IN -c 1 -b 8 -e signed -r 8287 OUT.8svx
#   - quillbeck convert --jobs 1, and --jobs at the machine's cores, to 8SVX at C2 PAL (8287 Hz);
#     and --jobs 1 with --sampling clean beside HOLD's;
#   - a 20-second file and a 1-hour one: time and peak resident memory (/usr/bin/time -v).
# Each time is the best of three runs.
#
#   converter-vs-sox.sh <app binary> <quillbeck_decode_floor binary> [work folder]
set -euo pipefail
app=$1 floor=$2 work=${3:-$(mktemp -d)}
mkdir -p "$work"
cores=$(nproc)

seconds() { # command...: wall seconds, the best of three runs (a busy machine only adds time)
    local start end best="" run
    for run in 1 2 3; do
        start=$(date +%s.%N)
        "$@" > /dev/null
        end=$(date +%s.%N)
        run=$(echo "$end - $start" | bc -l)
        if [[ -z $best ]] || (( $(echo "$run < $best" | bc -l) )); then best=$run; fi
    done
    echo "$best"
}
ratio() { echo "scale=2; $1 / $2" | bc -l; }

make_files() { # folder extension sox-options...
    local folder=$1 extension=$2
    shift 2
    mkdir -p "$folder"
    for i in $(seq -w 1 200); do
        [[ -s "$folder/take$i.$extension" ]] || \
            sox -n "$@" "$folder/take$i.$extension" synth 3 sine $((200 + 10#$i)) sine $((700 + 3 * 10#$i)) vol 0.4
    done
}

sox_all() { # folder out
    rm -rf "$2"; mkdir -p "$2"
    for f in "$1"/*; do sox "$f" -c 1 -b 8 -e signed -r 8287 "$2/$(basename "${f%.*}").8svx"; done
}

convert_all() { # folder out jobs [options...]
    local folder=$1 out=$2 jobs=$3
    shift 3
    rm -rf "$out"
    "$app" convert -q -j "$jobs" "$@" --out-dir "$out" "$folder"
}

echo "quillbeck convert beside sox and libsndfile, $cores cores, $(date -u +%F)"
for set in "wav:-r 44100 -c 2 -b 16" "flac:-r 48000 -c 2 -b 24"; do
    extension=${set%%:*}
    read -r -a options <<< "${set#*:}"
    make_files "$work/$extension" "$extension" "${options[@]}"
    files=("$work/$extension"/*)
    cat "${files[@]}" > /dev/null # every reader starts from the page cache

    decode=$(seconds "$floor" "${files[@]}")
    decode_large=$(seconds "$floor" --large-reads "${files[@]}")
    sox_time=$(seconds sox_all "$work/$extension" "$work/sox-out")
    one=$(seconds convert_all "$work/$extension" "$work/out" 1)
    many=$(seconds convert_all "$work/$extension" "$work/out" "$cores")
    clean=$(seconds convert_all "$work/$extension" "$work/out" 1 --sampling clean)
    printf '%s, 200 x 3 s: libsndfile decode %.2f s (through 64 KB reads %.2f s), sox %.2f s, convert --jobs 1 %.2f s, --jobs %d %.2f s\n' \
        "$extension" "$decode" "$decode_large" "$sox_time" "$one" "$cores" "$many"
    printf '  sox / convert --jobs 1: %sx (goal >= 3)   convert --jobs 1 / decode: %sx (goal <= 1.3)\n' \
        "$(ratio "$sox_time" "$one")" "$(ratio "$one" "$decode")"
    printf '  convert --jobs 1 / decode through the same reads: %sx (its own work)   --jobs %d speed-up: %sx\n' \
        "$(ratio "$one" "$decode_large")" "$cores" "$(ratio "$one" "$many")"
    printf '  convert --jobs 1 --sampling clean %.2f s: %sx HOLD (goal <= 2)\n' "$clean" "$(ratio "$clean" "$one")"
done

# Reading stops once the take reaches the limit: an hour costs what 20 seconds cost.
[[ -s "$work/20s.flac" ]] || sox -n -r 44100 -c 2 -b 16 "$work/20s.flac" synth 20 sine 440 vol 0.4
[[ -s "$work/1h.flac" ]] || sox -n -r 44100 -c 2 -b 16 "$work/1h.flac" synth 3600 sine 440 vol 0.4
for length in 20s 1h; do
    rm -f "$work/$length.iff"
    /usr/bin/time -v "$app" convert -q "$work/$length.flac" 2> "$work/time-$length.txt"
    elapsed=$(grep "Elapsed (wall clock)" "$work/time-$length.txt" | awk '{print $NF}')
    rss=$(grep "Maximum resident set size" "$work/time-$length.txt" | awk '{print $NF}')
    printf '%s file (OKTALYZER limit at C2): %s wall, %d MB peak resident\n' "$length" "$elapsed" $((rss / 1024))
done
