#!/usr/bin/env python3
"""Quality of play of the opponent AI, measured over seeded headless bot matches.

Plays every map variant the same number of times (each map locked with --map, seeds
SEED+map), all with --dump-ai, and prints per map and over all matches: the share of
decided matches, the share of an opponent's alive, unpaused time spent stuck (moving
less than 1 unit in 10 s), the median match length and the falls by pushes against the
falls of balls never struck.

  python3 tools/bot-stats/bot_stats.py build/rel/rondafel [--per-map 13] [--seed 1000]
                                       [--maps 16] [--jobs 6] [--json FILE]
"""
import argparse
import json
import math
import os
import statistics
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

STUCK_WINDOW = 10   # seconds
STUCK_DISTANCE = 1  # units
DEAD = 0


def play(binary, map_index, matches, seed, folder):
    report = os.path.join(folder, f'map{map_index}.json')
    run = subprocess.run([binary, '--headless', '--autoplay', '--matches', str(matches), '--seed',
                          str(seed), '--map', str(map_index), '--dump-ai', '--report', report],
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if run.returncode != 0:
        sys.exit(f'map {map_index}: rondafel exited {run.returncode}: {run.stderr[-500:]}')
    with open(report) as f:
        return json.load(f)


def stuck_seconds(ball, paused):
    """Alive unpaused seconds, and those inside a 10 s window the ball stayed within 1 unit."""
    states, pos = ball['state'], ball['position']
    live = [i for i in range(len(states)) if states[i] != DEAD and not paused[i]]
    live_set = set(live)
    stuck = set()
    for a in live:
        window = range(a, a + STUCK_WINDOW + 1)
        if not all(i in live_set for i in window):
            continue
        x0, z0 = pos[a][0], pos[a][2]
        if all(math.hypot(pos[i][0] - x0, pos[i][2] - z0) < STUCK_DISTANCE for i in window):
            stuck.update(window)
    return len(live), len(stuck)


def figures(matches):
    decided = [m for m in matches if m['outcome'] != 'timeout']
    alive = stuck = 0
    pushes = unstruck = 0
    all_states = 0
    for m in matches:
        ai = m['ai']
        for ball in ai['balls']:
            if ball['chairID'] != 0:
                a, s = stuck_seconds(ball, ai['paused'])
                alive += a
                stuck += s
            v = ball['visits']
            all_states += v['hangOut'] > 0 and v['findTarget'] > 0 and v['attack'] > 0
        kills = sum(b['killNum'] for b in m['balls'])
        dead = sum(b['isDead'] for b in m['balls'])
        pushes += kills
        unstruck += dead - kills
    seconds = [m['seconds'] for m in decided]
    balls = sum(len(m['ai']['balls']) for m in matches)
    return {
        'matches': len(matches),
        'decided': len(decided) / len(matches) if matches else 0,
        'stuck': stuck / alive if alive else 0,
        'medianSeconds': statistics.median(seconds) if seconds else None,
        'pushFalls': pushes,
        'unstruckFalls': unstruck,
        'ballsThroughAllStates': all_states / balls if balls else 0,
    }


def line(name, f):
    median = f"{f['medianSeconds']:.1f}" if f['medianSeconds'] is not None else '-'
    falls = f['pushFalls'] + f['unstruckFalls']
    unstruck = f['unstruckFalls'] / falls if falls else 0
    return (f"{name:>8} {f['matches']:>5} {100 * f['decided']:>7.1f}% {100 * f['stuck']:>6.2f}% "
            f"{median:>7} {f['pushFalls']:>6} {f['unstruckFalls']:>6} ({100 * unstruck:4.1f}%) "
            f"{100 * f['ballsThroughAllStates']:>6.1f}%")


def main():
    p = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    p.add_argument('binary')
    p.add_argument('--per-map', type=int, default=13)
    p.add_argument('--maps', type=int, default=16)
    p.add_argument('--seed', type=int, default=1000)
    p.add_argument('--jobs', type=int, default=6)
    p.add_argument('--json', help='also write the figures here')
    a = p.parse_args()
    with tempfile.TemporaryDirectory() as folder, ThreadPoolExecutor(a.jobs) as pool:
        reports = list(pool.map(lambda m: play(a.binary, m, a.per_map, a.seed + m, folder),
                                range(a.maps)))
    per_map = {m: figures(r['matches']) for m, r in enumerate(reports)}
    total = figures([match for r in reports for match in r['matches']])
    print(f"{'map':>8} {'games':>5} {'decided':>8} {'stuck':>7} {'median':>7} {'pushed':>6} "
          f"{'unstruck':>15} {'states':>7}")
    for m, f in per_map.items():
        print(line(str(m), f))
    print(line('all', total))
    if a.json:
        with open(a.json, 'w') as out:
            json.dump({'total': total, 'maps': per_map}, out, indent=1)


if __name__ == '__main__':
    main()
