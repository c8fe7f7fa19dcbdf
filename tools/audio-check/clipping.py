#!/usr/bin/env python3
"""Clipped samples and the peak of a sound recording made through SDL's disk audio driver
(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=FILE): raw interleaved samples, 32-bit floats (the
game mixes in floats) or 16-bit integers.

    python3 tools/audio-check/clipping.py FILE [f32|s16] [--max-peak-db -1]

Prints the sample count, the clipped samples and the peak in dBFS; with --max-peak-db it
exits 1 when a sample clipped or the peak is not below that level."""
import argparse
import array
import math
import sys


def main():
    p = argparse.ArgumentParser()
    p.add_argument('file')
    p.add_argument('format', nargs='?', default='f32', choices=('f32', 's16'))
    p.add_argument('--max-peak-db', type=float)
    a = p.parse_args()
    data = open(a.file, 'rb').read()
    if a.format == 's16':
        samples = array.array('h')
        samples.frombytes(data[:len(data) // 2 * 2])
        full = 32768.0
        clipped = sum(1 for v in samples if v >= 32767 or v <= -32768)
    else:
        samples = array.array('f')
        samples.frombytes(data[:len(data) // 4 * 4])
        full = 1.0
        clipped = sum(1 for v in samples if abs(v) >= 1.0)
    peak = max((abs(v) for v in samples), default=0) / full
    peak_db = 20 * math.log10(peak) if peak > 0 else float('-inf')
    print(f'{a.file}: {len(samples)} samples, clipped {clipped}, peak {peak_db:.2f} dBFS')
    if a.max_peak_db is not None and (clipped or peak_db >= a.max_peak_db):
        sys.exit(1)


if __name__ == '__main__':
    main()
