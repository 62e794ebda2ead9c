#!/usr/bin/env python3
"""Compares a tone's level in two captures of the monitor output: plain and through the Amiga
output model. The drop must be the analogue circuit's at that frequency.

usage: analyse_filter.py plain.wav modelled.wav tone_hz expected_drop_db tolerance_db

The tone comes in bursts; each capture is measured over the steady middle of its bursts (a
Hann-windowed component at the tone's frequency over 40 ms windows, the median of them).
"""
import cmath
import math
import statistics
import struct
import sys
import wave


def read_channel(path):
    with wave.open(path, "rb") as w:
        rate, channels, width, frames = w.getframerate(), w.getnchannels(), w.getsampwidth(), w.getnframes()
        raw = w.readframes(frames)
    if width != 2:
        raise SystemExit("unsupported sample width %d" % width)
    values = struct.unpack("<%dh" % (len(raw) // 2), raw)
    return rate, [v / 32768.0 for v in values[0::channels]]


def component(samples, start, length, hz, rate):
    total = 0j
    for i in range(length):
        window = 0.5 - 0.5 * math.cos(2 * math.pi * i / length)
        total += window * samples[start + i] * cmath.exp(-2j * math.pi * hz * i / rate)
    return abs(total)


def tone_level(path, hz):
    rate, samples = read_channel(path)
    length = int(0.04 * rate)
    levels = [component(samples, s, length, hz, rate) for s in range(0, len(samples) - length, length)]
    loudest = max(levels)
    if loudest <= 0.0:
        raise SystemExit("FAIL: %s holds no %g Hz tone" % (path, hz))
    # The windows inside the bursts: within 6 dB of the loudest.
    steady = [v for v in levels if v > loudest / 2]
    return statistics.median(steady), len(steady)


def main():
    plain, modelled, hz, expected, tolerance = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5])
    a, na = tone_level(plain, hz)
    b, nb = tone_level(modelled, hz)
    drop = 20 * math.log10(b / a)
    print("%g Hz: %.2f dB through the model (expected %.2f), %d and %d windows" % (hz, drop, expected, na, nb))
    if abs(drop - expected) > tolerance:
        raise SystemExit("FAIL: the tone changed by %.2f dB, expected %.2f +- %.2f" % (drop, expected, tolerance))


if __name__ == "__main__":
    main()
