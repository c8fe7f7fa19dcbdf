#!/usr/bin/env python3
"""Balance report of Rondafel: plays seeded bot matches in parallel and writes report.html
with PNG plots and tables (the opponent AI's play per map, what the player earns by rank,
the force bonus, the economy with and without rewarded videos against the shop's price
tiers, and where a week's gold comes from).

  python3 tools/balance/balance.py build/release/rondafel --matches 200 --out report/
"""
import argparse
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import threading
from concurrent.futures import ThreadPoolExecutor
from datetime import datetime, timedelta

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import play_stats  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FRAME = 1 / 60  # the game's headless frame step

EPILOG = """\
How the matches are played:
  The --matches matches are split over --jobs chains; each chain is one run of the game
  (--headless --autoplay --dump-ai) with seed SEED+chain on a fresh save of its own, so
  each chain is one bot player's career: the map each match is played on, the shop's
  force bonus and the gold follow the game's own rules. Unless --no-video, the same
  chains are played again with --autoplay-video (the bot takes every rewarded video the
  screens offer). Unless --no-week, one more bot player plays a simulated week: each day
  (the engine's clock moved on a day with --date) it opens the game, claims the day's
  sign-in, plays --day-matches matches in runs of four and claims the gift box whenever
  its countdown has run out, as a player would. Where the game offers --autoplay-idle,
  --idle-matches matches are played with an idle player too.

Plots and tables of report.html:
  Play per map (map names from the arena's map variants):
    games     matches played on the map
    decided   share of matches that ended before the game's 600 s time-out
    median    median length in seconds of the decided matches (box plot: quartiles,
              whiskers at 1.5 IQR, circles beyond)
    stuck     share of an opponent's alive, unpaused seconds spent within 1 unit of where
              it was 10 s before or after
    pushed    falls of balls another ball had struck last (eliminations by push)
    unstruck  falls of balls nobody had struck (and their share of all falls)
    states    share of balls that went through all three AI states (hang-out, find
              target, attack)
  The player:
    rank against kills: the player's final rank (1 best) and kills per match
    gold by rank: the gold the finish screen paid ("paid"), per final rank
    force bonus: the shop's additional-force attribute after each match, per chain
  The economy:
    cumulative gold: the mean over the chains of the gold a player has earned after each
              match, with and without rewarded videos; the dashed lines are the shop's
              price tiers (the cheapest gold-bought skin of each shop level)
    tiers     per shop level: cheapest and dearest gold price, and the match after which
              the mean player could afford each, without and with videos ("-": not within
              the matches played)
    week      per simulated day: gold from matches, from the gift box and from the sign-in
              calendar, and each source's share of the week
  The idle player (when the game reports idleSurvivalSeconds): how long a player who
    never touches the controls survives.

Exit codes: 0 report written, 1 a run of the game failed, 2 bad command line.
"""


class Progress:
    """A bar on the terminal; a line per tenth without one."""

    def __init__(self, total):
        self.total, self.done = total, 0
        self.lock = threading.Lock()
        self.tty = sys.stderr.isatty()
        self.shown = -1

    def step(self, n=1):
        with self.lock:
            self.done = min(self.total, self.done + n)
            share = self.done / self.total if self.total else 1
            if self.tty:
                bar = '#' * int(40 * share)
                sys.stderr.write(f'\r[{bar:<40}] {self.done}/{self.total} matches')
                sys.stderr.flush()
            elif int(10 * share) > self.shown:
                self.shown = int(10 * share)
                print(f'balance: {self.done}/{self.total} matches', file=sys.stderr)

    def close(self):
        if self.tty:
            sys.stderr.write('\n')


class GameFailed(Exception):
    pass


def run_game(binary, args, progress=None, allow=(0,)):
    """Runs the game; each finished bot match moves the bar. Returns the exit code."""
    proc = subprocess.Popen([binary, *args], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True, errors='replace')
    tail = []
    for line in proc.stderr:
        tail = (tail + [line])[-5:]
        if progress and re.search(r'bot match \d+ of \d+', line):
            progress.step()
    code = proc.wait()
    if code not in allow:
        raise GameFailed(f"rondafel {' '.join(args)} exited {code}: {''.join(tail)}")
    return code


def read_json(path):
    import json
    with open(path) as f:
        return json.load(f)


def chain(binary, folder, name, matches, seed, extra, progress):
    report = os.path.join(folder, f'{name}.json')
    run_game(binary, ['--headless', '--autoplay', '--matches', str(matches), '--seed', str(seed),
                      '--report', report, *extra], progress)
    return read_json(report)


def setting(db, key, default=None):
    try:
        c = sqlite3.connect(f'file:{db}?mode=ro', uri=True)
        try:
            row = c.execute('SELECT value FROM settings WHERE key = ?', (key,)).fetchone()
        finally:
            c.close()  # the game refuses a store held open by anyone else
    except sqlite3.Error:
        return default
    return row[0] if row else default


def gold(db):
    return int(float(setting(db, 'ballGold', 0) or 0))


def week(binary, folder, days, day_matches, seed, progress, warnings):
    """A bot player's week: per day the sign-in, the matches and the gift boxes."""
    data = os.path.join(folder, 'week')
    db = os.path.join(data, 'settings.db')
    script = os.path.join(folder, 'week.script')
    clock = datetime(2026, 12, 21, 9, 0, 0)
    income = []

    def scripted(lines, when):
        with open(script, 'w') as f:
            f.write('\n'.join(['wait 1.5', *lines, 'wait 0.3', 'quit']) + '\n')
        code = run_game(binary, ['--headless', '--frames', '6000', '--data-dir', data, '--date',
                                 when.strftime('%Y-%m-%d %H:%M:%S'), '--script', script],
                        allow=(0, 4))
        if code == 4:
            warnings.add(f'a scripted claim failed ({lines[1]}); the player went on without it')
        return when + timedelta(minutes=2)

    run_game(binary, ['--headless', '--frames', '2', '--data-dir', data])  # the first launch
    for day in range(days):
        clock = datetime(2026, 12, 21 + day, 9, 0, 0) if day else clock
        got = {'day': day + 1, 'matches': 0, 'giftBox': 0, 'signIn': 0, 'giftBoxes': 0}
        before = gold(db)
        signed = int(setting(db, 'SignNum', 0) or 0)
        if signed < 7:
            clock = scripted(['wait 0', 'click Canvas/**/signInBtn', 'wait 0.3',
                              f'click Canvas/**/SignView/Day{signed + 1}'], clock)
        got['signIn'] = gold(db) - before
        left = day_matches
        part = 0
        while left > 0:
            n = min(4, left)
            report = os.path.join(folder, f'week{day}-{part}.json')
            before = gold(db)
            run_game(binary, ['--headless', '--autoplay', '--matches', str(n), '--data-dir', data,
                              '--seed', str(seed + 100 * day + part), '--report', report,
                              '--date', clock.strftime('%Y-%m-%d %H:%M:%S')], progress)
            got['matches'] += gold(db) - before
            frames = sum(m.get('frames', 0) for m in read_json(report)['matches'])
            clock += timedelta(seconds=frames * FRAME + 60)
            left -= n
            part += 1
            # The box's countdown runs only while the game does, and the save keeps what was
            # left at the last look at the hall: with under a minute left the player waits
            # for it in the hall and opens it.
            residue = float(setting(db, 'awardResidueMinutes', 10) or 10)
            if residue < 1:
                before = gold(db)
                clock = scripted([f'wait {60 * residue + 1:.1f}', 'click Canvas/**/giftBoxBtn',
                                  'wait 0.2',
                                  'click Canvas/**/GifBoxBtnPanle/Box/FreeBtn', 'wait 0.3',
                                  'click Canvas/**/UIAward/Panel/CloseBtn'], clock)
                got['giftBox'] += gold(db) - before
                got['giftBoxes'] += 1
        income.append(got)
    return income


def main():
    p = argparse.ArgumentParser(description=__doc__.split('\n')[0], epilog=EPILOG,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument('binary', help='the game (a release build plays fastest)')
    p.add_argument('--matches', type=int, default=200,
                   help='bot matches of the play figures (default 200)')
    p.add_argument('--jobs', type=int, default=min(6, os.cpu_count() or 1),
                   help='games run at once, and the number of chains (default: up to 6)')
    p.add_argument('--seed', type=int, default=1000, help='seed of the first chain (default 1000)')
    p.add_argument('--out', default='balance-report',
                   help='folder of report.html and its pictures (default balance-report)')
    p.add_argument('--no-video', action='store_true',
                   help='skip the chains that take the rewarded videos')
    p.add_argument('--no-week', action='store_true', help='skip the simulated week')
    p.add_argument('--days', type=int, default=7, help='days of the simulated week (default 7)')
    p.add_argument('--day-matches', type=int, default=12,
                   help='matches a day in the simulated week (default 12)')
    p.add_argument('--idle-matches', type=int, default=20,
                   help='matches of an idle player, where the game offers --autoplay-idle')
    a = p.parse_args()
    for name in ('matches', 'jobs', 'days', 'day_matches'):
        if getattr(a, name) < 1:
            p.error(f'--{name.replace("_", "-")} must be at least 1')
    if not os.access(a.binary, os.X_OK):
        p.error(f'{a.binary} is not an executable')

    try:
        import report  # matplotlib is loaded only once the command line is good
    except ImportError as e:
        # Debian's python3-matplotlib belongs to the system's Python; another python3 first
        # on the PATH hands over to it.
        system = '/usr/bin/python3'
        if os.path.realpath(sys.executable) != os.path.realpath(system) and os.path.exists(system):
            os.execv(system, [system, *sys.argv])
        p.error(f'{e}: install python3-matplotlib (scripts/setup does)')

    chains = min(a.jobs, a.matches)
    lengths = [a.matches // chains + (i < a.matches % chains) for i in range(chains)]
    idle = a.idle_matches > 0 and '--autoplay-idle' in subprocess.run(
        [a.binary, '--help'], capture_output=True, text=True).stdout
    total = a.matches * (1 if a.no_video else 2) + (0 if a.no_week else a.days * a.day_matches)
    total += a.idle_matches if idle else 0
    progress = Progress(total)
    warnings = set()
    folder = tempfile.mkdtemp(prefix='rondafel-balance-')
    try:
        with ThreadPoolExecutor(a.jobs) as pool:
            week_job = None if a.no_week else pool.submit(
                week, a.binary, folder, a.days, a.day_matches, a.seed + 5000, progress, warnings)
            plain = [pool.submit(chain, a.binary, folder, f'plain{i}', n, a.seed + i, ['--dump-ai'],
                                 progress) for i, n in enumerate(lengths)]
            video = [] if a.no_video else [
                pool.submit(chain, a.binary, folder, f'video{i}', n, a.seed + i,
                            ['--autoplay-video'], progress) for i, n in enumerate(lengths)]
            idle_job = pool.submit(chain, a.binary, folder, 'idle', a.idle_matches, a.seed + 9000,
                                   ['--autoplay-idle'], progress) if idle else None
            runs = {
                'plain': [f.result()['matches'] for f in plain],
                'video': [f.result()['matches'] for f in video],
                'week': week_job.result() if week_job else [],
                'idle': idle_job.result()['matches'] if idle_job else [],
            }
        progress.close()
    except GameFailed as e:
        progress.close()
        print(f'balance: {e}', file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(a.out, exist_ok=True)
    summary = report.write(a.out, runs, ROOT, sorted(warnings))
    print(summary)
    print(f'balance: wrote {os.path.join(a.out, "report.html")}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
