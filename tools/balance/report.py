"""The balance report's plots (PNG, matplotlib) and report.html."""
import html
import json
import os
import random
import statistics

import matplotlib

matplotlib.use('Agg')
import matplotlib.pyplot as plt  # noqa: E402
import matplotlib.ticker  # noqa: E402

import play_stats  # noqa: E402

GOLD_BOUGHT = 1  # a shop item's buyEnum when it is bought with gold


def map_names(root):
    """Map variant number -> name, from the arena's list of variants."""
    path = os.path.join(root, 'content/Games/Rondafel/Prefabs/BallGameScene.json')
    with open(path) as f:
        arena = json.load(f)['template']['components'][0]
    names = {}
    for i, obj in enumerate(arena['sceneObjs']):
        label = obj.rsplit('/', 1)[-1]
        names[i] = label.split('_', 1)[1] if '_' in label else label
    return names


def price_tiers(root):
    """Per shop level (1-based): the cheapest and dearest gold price over the three kinds."""
    with open(os.path.join(root, 'content/Games/Rondafel/BallData.json')) as f:
        fields = json.load(f)['fields']
    tiers = {}
    for kind in ('PersonShopInfos', 'CarShopInfos', 'TailShopInfos'):
        for level, group in enumerate(fields.get(kind, []), start=1):
            for item in group['shopInfos']:
                if item.get('buyEnum') == GOLD_BOUGHT:
                    tiers.setdefault(level, []).append(item['gold'])
    return {level: (min(p), max(p)) for level, p in sorted(tiers.items())}


def cumulative(chains):
    """Mean over the chains of the gold earned after each match (as far as all chains go)."""
    length = min((len(c) for c in chains), default=0)
    sums = [0.0] * length
    for c in chains:
        total = 0
        for i in range(length):
            total += c[i].get('paid', 0)
            sums[i] += total
    return [s / len(chains) for s in sums]


def first_reaching(curve, price):
    return next((i + 1 for i, g in enumerate(curve) if g >= price), None)


def figure(out, name, draw, size=(8, 4.5), panels=1):
    fig, axes = plt.subplots(panels, 1, figsize=size, squeeze=False, sharex=True)
    axes = [row[0] for row in axes]
    draw(axes[0] if panels == 1 else axes)
    for ax in axes:
        ax.grid(alpha=0.3)
    fig.tight_layout()
    fig.savefig(os.path.join(out, name), dpi=100)
    plt.close(fig)
    return name


def table(head, rows):
    cells = ''.join(f'<th>{html.escape(str(h))}</th>' for h in head)
    body = ''.join('<tr>' + ''.join(f'<td>{html.escape(str(c))}</td>' for c in r) + '</tr>'
                   for r in rows)
    return f'<table><tr>{cells}</tr>{body}</table>'


def pct(x):
    return f'{100 * x:.1f} %'


def write(out, runs, root, warnings):
    names = map_names(root)
    plain = [m for c in runs['plain'] for m in c]
    by_map = {}
    for m in plain:
        by_map.setdefault(m['map'], []).append(m)
    maps = sorted(by_map)
    label = {k: f'{k} {names.get(k, "?")}' for k in maps}
    per_map = {k: play_stats.figures(v) for k, v in by_map.items()}
    total = play_stats.figures(plain)
    sections = []
    pictures = []

    # Play per map.
    def lengths(ax):
        ax.boxplot([[m['seconds'] for m in by_map[k] if m['outcome'] != 'timeout'] or [0]
                    for k in maps], labels=[label[k] for k in maps])
        ax.set_ylabel('match length (s)')
        ax.set_title('Match length per map (decided matches)')
        ax.tick_params(axis='x', rotation=45)
    pictures.append(figure(out, 'match_length.png', lengths))

    def decided(axes):
        x = list(range(len(maps)))
        axes[0].bar(x, [100 * per_map[k]['decided'] for k in maps], color='C0')
        axes[0].set_ylim(0, 105)
        axes[0].set_ylabel('decided (%)')
        axes[0].set_title('Decided matches and opponents stuck, per map')
        axes[1].bar(x, [100 * per_map[k]['stuck'] for k in maps], color='C1')
        axes[1].set_ylim(0, max([100 * per_map[k]['stuck'] for k in maps] + [0.5]) * 1.1)
        axes[1].set_ylabel('stuck (% of alive time)')
        axes[1].set_xticks(x, [label[k] for k in maps], rotation=45)
    pictures.append(figure(out, 'decided_stuck.png', decided, (8, 6), panels=2))

    def pushes(ax):
        x = range(len(maps))
        pushed = [per_map[k]['pushFalls'] / per_map[k]['matches'] for k in maps]
        unstruck = [per_map[k]['unstruckFalls'] / per_map[k]['matches'] for k in maps]
        ax.bar(x, pushed, label='eliminated by a push')
        ax.bar(x, unstruck, bottom=pushed, label='fell unstruck')
        ax.set_ylim(0, max([p + u for p, u in zip(pushed, unstruck)] + [1]) * 1.25)
        ax.set_xticks(list(x), [label[k] for k in maps], rotation=45)
        ax.set_ylabel('falls per match')
        ax.set_title('Eliminations by push per map')
        ax.legend(loc='upper center', ncol=2)
    pictures.append(figure(out, 'push_eliminations.png', pushes))

    rows = []
    for k in maps + ['all']:
        f = total if k == 'all' else per_map[k]
        falls = f['pushFalls'] + f['unstruckFalls']
        rows.append([label.get(k, 'all maps'), f['matches'], pct(f['decided']),
                     '-' if f['medianSeconds'] is None else f"{f['medianSeconds']:.1f}",
                     pct(f['stuck']), f['pushFalls'],
                     f"{f['unstruckFalls']} ({pct(f['unstruckFalls'] / falls if falls else 0)})",
                     pct(f['ballsThroughAllStates'])])
    head = ['map', 'games', 'decided', 'median s', 'stuck', 'pushed', 'unstruck', 'states']
    sections.append(('Play per map', pictures[:3], table(head, rows)))
    summary = '\n'.join([play_stats.TABLE_HEAD] + [
        play_stats.table_line(label.get(k, 'all'), total if k == 'all' else per_map[k])
        for k in maps + ['all']])

    # The player.
    rng = random.Random(0)

    def rank_kills(ax):
        ax.scatter([m['kills'] + rng.uniform(-0.15, 0.15) for m in plain],
                   [m['rank'] + rng.uniform(-0.15, 0.15) for m in plain], s=12, alpha=0.5)
        ranks = sorted({m['rank'] for m in plain})
        ax.plot([statistics.mean(m['kills'] for m in plain if m['rank'] == r) for r in ranks],
                ranks, color='C3', label='mean kills per rank')
        ax.invert_yaxis()
        ax.set_xlabel('kills')
        ax.set_ylabel('final rank (1 best)')
        ax.set_title("The player's rank against kills")
        ax.legend()

    def gold_rank(ax):
        ranks = sorted({m['rank'] for m in plain})
        ax.boxplot([[m.get('paid', 0) for m in plain if m['rank'] == r] for r in ranks],
                   labels=[str(r) for r in ranks])
        ax.set_xlabel('final rank')
        ax.set_ylabel('gold paid')
        ax.set_title('Gold per match by rank')

    def force(ax):
        for i, c in enumerate(runs['plain']):
            ax.plot(range(1, len(c) + 1), [m['forceAfter'] for m in c], label=f'chain {i + 1}')
        ax.set_xlabel('match')
        ax.set_ylabel('additional force after the match')
        ax.set_title('The force bonus over matches')
        ax.legend(fontsize='small')
    player = [figure(out, 'rank_kills.png', rank_kills), figure(out, 'gold_by_rank.png', gold_rank),
              figure(out, 'force_walk.png', force)]
    ranks = sorted({m['rank'] for m in plain})
    rows = [[r, len(ms), f"{statistics.mean(m['kills'] for m in ms):.2f}",
             f"{statistics.mean(m.get('paid', 0) for m in ms):.0f}"]
            for r in ranks for ms in [[m for m in plain if m['rank'] == r]]]
    sections.append(('The player', player,
                     table(['rank', 'matches', 'mean kills', 'mean gold paid'], rows)))

    # The economy.
    tiers = price_tiers(root)
    curves = {'without videos': cumulative(runs['plain'])}
    if runs['video']:
        curves['with rewarded videos'] = cumulative(runs['video'])

    def economy(ax):
        for name, curve in curves.items():
            ax.plot(range(1, len(curve) + 1), curve, label=name)
        # A log scale keeps the cheap tiers apart from the dear ones.
        ax.set_yscale('log')
        for level, (cheap, _) in tiers.items():
            ax.axhline(cheap, color='grey', linestyle='--', linewidth=0.8)
            ax.annotate(f'shop level {level}: {cheap}', (1, cheap), fontsize=8,
                        va='bottom', color='dimgrey')
        ax.set_xlabel('match')
        ax.set_ylabel('gold earned (log scale)')
        ax.set_title('Cumulative gold against the shop price tiers')
        ax.legend()
    economy_pictures = [figure(out, 'economy.png', economy)]
    rows = []
    for level, (cheap, dear) in tiers.items():
        row = [level, cheap, dear]
        for curve in curves.values():
            row += [first_reaching(curve, cheap) or '-', first_reaching(curve, dear) or '-']
        rows.append(row)
    head = ['shop level', 'cheapest', 'dearest']
    for name in curves:
        head += [f'cheapest affordable after match ({name})', f'dearest ({name})']
    economy_tables = table(head, rows)
    if runs['week']:
        days = runs['week']
        sources = [('matches', 'matches'), ('giftBox', 'gift box'), ('signIn', 'sign-in calendar')]

        def week(ax):
            bottom = [0] * len(days)
            for key, name in sources:
                values = [d[key] for d in days]
                ax.bar([d['day'] for d in days], values, bottom=bottom, label=name)
                bottom = [b + v for b, v in zip(bottom, values)]
            ax.set_ylim(0, max(bottom + [1]) * 1.2)  # room for the legend above the bars
            ax.set_xlabel('day')
            ax.set_ylabel('gold')
            ax.set_title('Where a week of play earns its gold')
            ax.legend(loc='upper center', ncol=3)
        economy_pictures.append(figure(out, 'week_income.png', week))
        whole = sum(d[k] for d in days for k, _ in sources) or 1
        rows = [[d['day'], d['matches'], d['giftBox'], d['giftBoxes'], d['signIn']] for d in days]
        rows.append(['share', pct(sum(d['matches'] for d in days) / whole),
                     pct(sum(d['giftBox'] for d in days) / whole), sum(d['giftBoxes'] for d in days),
                     pct(sum(d['signIn'] for d in days) / whole)])
        economy_tables += table(['day', 'from matches', 'from the gift box', 'gift boxes opened',
                                 'from the sign-in'], rows)
    sections.append(('The economy', economy_pictures, economy_tables))

    # The idle player, where the game measures it.
    idle = [m['idleSurvivalSeconds'] for m in runs['idle'] + plain if 'idleSurvivalSeconds' in m]
    if idle:
        def idle_plot(ax):
            ax.hist(idle, bins=20)
            ax.yaxis.set_major_locator(matplotlib.ticker.MaxNLocator(integer=True))
            ax.set_xlabel('seconds survived without touching the controls')
            ax.set_ylabel('matches')
            ax.set_title('Idle-player survival time')
        sections.append(('The idle player', [figure(out, 'idle_survival.png', idle_plot)],
                         table(['matches', 'median s', 'shortest s', 'longest s'],
                               [[len(idle), f'{statistics.median(idle):.1f}', f'{min(idle):.1f}',
                                 f'{max(idle):.1f}']])))

    page = ['<!DOCTYPE html><html><head><meta charset="utf-8"><title>Rondafel balance report'
            '</title><style>body{font-family:sans-serif;margin:2em;max-width:1100px}'
            'img{max-width:100%;border:1px solid #ddd;margin:.5em 0}table{border-collapse:'
            'collapse;margin:1em 0}td,th{border:1px solid #bbb;padding:3px 8px;text-align:right}'
            'th{background:#eee}.warn{color:#a40}</style></head><body>',
            f'<h1>Rondafel balance report</h1><p>{len(plain)} bot matches in '
            f'{len(runs["plain"])} chains'
            + (f', {sum(len(c) for c in runs["video"])} more with rewarded videos' if runs['video']
               else '')
            + (f', a simulated week of {len(runs["week"])} day'
               + ('s' if len(runs['week']) != 1 else '') if runs['week'] else '')
            + '. See <code>balance.py --help</code> for every column.</p>']
    page += [f'<p class="warn">{html.escape(w)}</p>' for w in warnings]
    for title, images, tables in sections:
        page.append(f'<h2>{html.escape(title)}</h2>')
        page += [f'<img src="{i}" alt="{i}">' for i in images]
        page.append(tables)
    page.append('</body></html>')
    with open(os.path.join(out, 'report.html'), 'w') as f:
        f.write('\n'.join(page))
    return summary
