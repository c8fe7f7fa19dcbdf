"""Figures of seeded bot matches: the opponent AI's quality of play (decided share, stuck
time, falls by pushes) and what the player earns, from the game's bot-match reports."""
import math
import statistics

STUCK_WINDOW = 10   # seconds
STUCK_DISTANCE = 1  # units
DEAD = 0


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
    """The AI's figures over some matches (all of them carry the AI dump)."""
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


def table_line(name, f):
    median = f"{f['medianSeconds']:.1f}" if f['medianSeconds'] is not None else '-'
    falls = f['pushFalls'] + f['unstruckFalls']
    unstruck = f['unstruckFalls'] / falls if falls else 0
    return (f"{name:>14} {f['matches']:>5} {100 * f['decided']:>7.1f}% {100 * f['stuck']:>6.2f}% "
            f"{median:>7} {f['pushFalls']:>6} {f['unstruckFalls']:>6} ({100 * unstruck:4.1f}%) "
            f"{100 * f['ballsThroughAllStates']:>6.1f}%")


TABLE_HEAD = (f"{'map':>14} {'games':>5} {'decided':>8} {'stuck':>7} {'median':>7} {'pushed':>6} "
              f"{'unstruck':>15} {'states':>7}")
