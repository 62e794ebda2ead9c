#!/usr/bin/env python3
"""Checks that a captured monitor output is an 8-bit staircase held at an Amiga rate.

usage: analyse_capture.py capture.wav expected_rate_hz

Every sample must be a multiple of 1/127 (within the capture's own resolution), the signal must
change value only at the held-step instants (runs of at least device_rate / amiga_rate - 1
samples), and the number of steps per second must match the expected rate.
"""
import struct
import sys
import wave


def read_channel(path):
    with wave.open(path, "rb") as w:
        rate, channels, width, frames = w.getframerate(), w.getnchannels(), w.getsampwidth(), w.getnframes()
        raw = w.readframes(frames)
    if width == 2:
        values = struct.unpack("<%dh" % (len(raw) // 2), raw)
        scale = 32768.0
    elif width == 4:
        values = struct.unpack("<%di" % (len(raw) // 4), raw)
        scale = 2147483648.0
    else:
        raise SystemExit("unsupported sample width %d" % width)
    return rate, [v / scale for v in values[0::channels]], 1.0 / scale


def main():
    path, expected_rate = sys.argv[1], float(sys.argv[2])
    device_rate, samples, resolution = read_channel(path)

    # Skip silence at the start (before the sine reached the app) and the last partial run.
    start = next((i for i, v in enumerate(samples) if abs(v) > 2.0 / 127), None)
    if start is None:
        raise SystemExit("FAIL: the capture is silent")
    samples = samples[start:]

    off_grid = [v for v in samples if abs(v * 127 - round(v * 127)) > 127 * resolution * 1.5]
    if off_grid:
        raise SystemExit("FAIL: %d samples are not multiples of 1/127, e.g. %r" % (len(off_grid), off_grid[:3]))

    changes = [i for i in range(1, len(samples)) if samples[i] != samples[i - 1]]
    if len(changes) < 100:
        raise SystemExit("FAIL: only %d level changes" % len(changes))
    runs = [b - a for a, b in zip(changes, changes[1:])]
    step = device_rate / expected_rate
    shortest = min(runs)
    # A JACK cycle the app missed on a loaded machine (an xrun) cuts one run short next to a
    # stretch of silence; anything beyond a handful of those means the hold is wrong.
    short = [r for r in runs if r < int(step)]
    if len(short) > max(2, len(runs) // 200):
        raise SystemExit("FAIL: %d levels held for fewer than %d samples (steps are %.2f samples apart)"
                         % (len(short), int(step), step))

    # Every run is a whole number of held steps: its length divided by the step is close to an integer.
    seconds = (changes[-1] - changes[0]) / device_rate
    steps = sum(round(r / step) for r in runs)
    measured = steps / seconds
    if abs(measured - expected_rate) > expected_rate * 0.003:
        raise SystemExit("FAIL: %.1f held steps per second, expected %.1f" % (measured, expected_rate))
    distinct = len(set(round(v * 127) for v in samples))
    print("OK: %d samples at %d Hz, %d level changes, shortest run %d, %.1f steps/s, %d distinct levels"
          % (len(samples), device_rate, len(changes), shortest, measured, distinct))


if __name__ == "__main__":
    main()
