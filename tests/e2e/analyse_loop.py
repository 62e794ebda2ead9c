#!/usr/bin/env python3
"""Checks that a captured playback repeats the loop an IFF 8SVX file describes.

usage: analyse_loop.py capture.wav take.iff

The take holds bursts of a tone with short gaps, one gap inside the loop. Played with the loop,
the output must go on for the whole capture (the take alone is shorter) and, after the first
pass, its gaps must recur once every loop length: repeatHiSamples / samplesPerSec seconds.

The capture comes from a JACK client on a loaded machine: when jack_rec misses a period (an
xrun on the dummy driver), one spacing comes out a period short or long. So the check is on
the spacings as a whole: their median and their mean over the whole capture must be the loop's
length, and at most one in four may be off (each such one is named).
"""
import struct
import sys
import wave


def voice_header(path):
    data = open(path, "rb").read()
    at = data.index(b"VHDR") + 8
    one_shot, repeat = struct.unpack(">II", data[at:at + 8])
    rate = struct.unpack(">H", data[at + 12:at + 14])[0]
    return one_shot, repeat, rate


def envelope(path, window_seconds=0.002):
    with wave.open(path, "rb") as w:
        rate, channels, width, frames = w.getframerate(), w.getnchannels(), w.getsampwidth(), w.getnframes()
        raw = w.readframes(frames)
    if width != 2:
        raise SystemExit("unsupported sample width %d" % width)
    values = struct.unpack("<%dh" % (len(raw) // 2), raw)[0::channels]
    n = max(1, int(rate * window_seconds))
    return [max(abs(v) for v in values[i:i + n]) / 32768.0 for i in range(0, len(values) - n, n)], window_seconds


def main():
    capture, iff = sys.argv[1], sys.argv[2]
    one_shot, repeat, rate = voice_header(iff)
    env, step = envelope(capture)
    loud = max(env)
    if loud < 0.05:
        raise SystemExit("the capture is silent")
    onset = next(i for i, e in enumerate(env) if e > 0.3 * loud)
    total = (one_shot + repeat) / rate
    end = len(env) * step
    if end - onset * step < total + 1.0:
        raise SystemExit("the capture is too short to hear the loop repeat")

    # The output goes on past one pass of the take's saved part.
    tail = env[int((onset * step + total + 0.5) / step):]
    if max(tail) < 0.3 * loud:
        raise SystemExit("playback stopped after %.2f s: the loop did not repeat" % total)

    # Gaps: runs of windows far below the bursts' level.
    gaps, inside = [], False
    for i, e in enumerate(env[onset:], start=onset):
        if e < 0.1 * loud and not inside:
            gaps.append(i * step)
        inside = e < 0.1 * loud
    loop_seconds = repeat / rate
    repeats = [g for g in gaps if g > onset * step + one_shot / rate + 0.01]
    spacings = [b - a for a, b in zip(repeats, repeats[1:])]
    print("loop %.4f s (one-shot %d, repeat %d bytes at %d Hz); gaps after the first pass at %s"
          % (loop_seconds, one_shot, repeat, rate, ", ".join("%.3f" % g for g in repeats)))
    if len(spacings) < 2:
        raise SystemExit("fewer than three gaps after the first pass: the loop did not repeat")
    tolerance = 0.006
    median = sorted(spacings)[len(spacings) // 2]
    mean = (repeats[-1] - repeats[0]) / len(spacings)
    off = [s for s in spacings if abs(s - loop_seconds) > tolerance]
    if off:
        print("spacings off by a missed capture period or more: %s" % ", ".join("%.4f" % s for s in off))
    if abs(median - loop_seconds) > tolerance or abs(mean - loop_seconds) > tolerance:
        raise SystemExit("gaps %.4f s apart (median; mean %.4f s), the loop is %.4f s" % (median, mean, loop_seconds))
    if len(off) > max(1, len(spacings) // 4):
        raise SystemExit("%d of %d spacings are not the loop's %.4f s" % (len(off), len(spacings), loop_seconds))


if __name__ == "__main__":
    main()
