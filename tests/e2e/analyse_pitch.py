#!/usr/bin/env python3
"""Prints the pitch of a steady tone in a captured WAV (first channel), in hertz.

usage: analyse_pitch.py capture.wav [skip_seconds]

The pitch is the mean period between rising zero crossings, with a little hysteresis so the
8-bit steps of a take do not count twice. A period more than 5 % from the median is left out: a
block the dummy audio server dropped or doubled (in the capture or in the take itself) cuts one
period short or long. Silence at the start (before the tone) is skipped, as is skip_seconds
after it.
"""
import struct
import sys
import wave


def main():
    path = sys.argv[1]
    skip = float(sys.argv[2]) if len(sys.argv) > 2 else 0.0
    with wave.open(path, "rb") as w:
        rate, channels, width = w.getframerate(), w.getnchannels(), w.getsampwidth()
        raw = w.readframes(w.getnframes())
    if width != 2:
        raise SystemExit("unsupported sample width %d" % width)
    samples = [v / 32768.0 for v in struct.unpack("<%dh" % (len(raw) // 2), raw)[0::channels]]
    start = next((i for i, v in enumerate(samples) if abs(v) > 0.05), None)
    if start is None:
        raise SystemExit("FAIL: the capture is silent")
    samples = samples[start + int(skip * rate):]

    rises, below = [], False
    for i, v in enumerate(samples):
        if v < -0.02:
            below = True
        elif below and v > 0.02:
            rises.append(i)
            below = False
    periods = [b - a for a, b in zip(rises, rises[1:])]
    if len(periods) < 10:
        raise SystemExit("FAIL: only %d periods in the capture" % len(periods))
    median = sorted(periods)[len(periods) // 2]
    kept = [p for p in periods if abs(p - median) <= 0.05 * median]
    if len(kept) < 0.9 * len(periods):
        raise SystemExit("FAIL: no steady tone (%d of %d periods near the median)" % (len(kept), len(periods)))
    print("%.3f" % (rate * len(kept) / sum(kept)))


main()
