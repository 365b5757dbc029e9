#!/usr/bin/env python3
"""Plans a level's section of tests/scenes/whole_game_playthrough.txt by running the level headless (seed 1)
and reading the hero's trace and state dumps. Prints the section's input lines; paste them under the
level's `scene NAME` line. Run from the checkout after ./scripts/build:

  tools/playthrough/plan_section.py Level4   # the chase: run right, a jump before each obstacle
  tools/playthrough/plan_section.py Level5   # the ghost trial: reach each block and answer it

A change to the level, the hero's moves or the block templates shifts the frames: plan the section again.
"""
import csv
import json
import os
import subprocess
import sys
import tempfile

GAME = './build/gatecrash'
TMP = tempfile.mkdtemp(prefix='gc_plan_')
ENV = dict(os.environ, SDL_VIDEODRIVER='dummy', SDL_AUDIODRIVER='dummy')


class Plan:
    def __init__(self, scene):
        self.scene = scene
        self.events = []  # (frame, line)

    def script(self):
        return ''.join(f'{f} {t}\n' for f, t in sorted(self.events, key=lambda e: e[0]))

    def run(self, frames, dumps=(), trace=True):
        """Runs the scene with the events so far; returns {frame: (hero x, hero y)}."""
        path = os.path.join(TMP, 'in.txt')
        open(path, 'w').write(self.script())
        args = [GAME, '--headless', '--scene', self.scene, '--seed', '1', '--frames', str(frames), '--input', path,
                '--log', os.path.join(TMP, 'log.txt')]
        if trace:
            args += ['--trace', 'Hero:' + os.path.join(TMP, 'trace.csv')]
        for d in dumps:
            args += ['--dump-state', f'{d}:' + os.path.join(TMP, f'dump_{d}.json')]
        subprocess.run(args, env=ENV, check=True)
        out = {}
        if trace:
            for r in list(csv.reader(open(os.path.join(TMP, 'trace.csv'))))[1:]:
                if r[2]:
                    out[int(r[0])] = (float(r[2]), float(r[3]))
        return out

    def dump(self, frame):
        return json.load(open(os.path.join(TMP, f'dump_{frame}.json')))['objects']

    def walk_to(self, start, x_now, target):
        """Holds the stick towards `target` from `start` and lets go where the hero reaches it."""
        d = 1 if target > x_now else -1
        self.events.append((start, f'Move {d},0'))
        tr = self.run(start + 240)
        stop = next(f for f in sorted(tr) if f > start and (tr[f][0] >= target if d > 0 else tr[f][0] <= target))
        self.events.append((stop, 'Move 0,0'))
        return stop, d


def fields(obj, kind):
    for c in obj['components']:
        if c['type'] == kind:
            return c['fields']
    return None


def chase():
    # Where to press jump: 2 to 2.5 units before each spike strip, firewall block, trench and step.
    points = [29.6, 38.2, 44.0, 51.2, 58.6, 66.6, 78.2, 85.8, 101.2, 106.2, 122.2, 128.8, 139.2, 148.6, 154.6,
              167.8, 180.2, 184.6, 203.6, 224.2]
    p = Plan('Level4')
    p.events += [(1, 'Move 0,0'), (10, 'Move 1,0')]
    jumps = []
    for x in points:
        tr = p.run(2400)
        after = jumps[-1] + 30 if jumps else 0
        f = next(fr for fr in sorted(tr) if fr > after and tr[fr][0] >= x)
        jumps.append(f)
        p.events += [(f, 'Jump 1'), (f + 24, 'Jump 0')]
    p.events.append((2000, 'Move 0,0'))
    return p


def ghost_trial(centre=19.0, gap=1.5):
    p = Plan('Level5')
    p.events.append((1, 'Move 0,0'))
    p.walk_to(10, 2, centre)  # through the start line to the middle of the room

    def blocks(frame):
        out = []
        for o in p.dump(frame):
            g = fields(o, 'GhostBlockController')
            if '/' not in o['path'] and g is not None:
                out.append((o, g, fields(o, 'EnemyHealth')))
        return out

    probe = list(range(330, 420, 3))
    p.run(430, probe, trace=False)
    spawn = next(d for d in probe if blocks(d)) - 3
    hits = 0
    for _ in range(40):
        near = list(range(spawn, spawn + 8))
        tr = p.run(spawn + 10, near)
        s = next(d for d in near if any(g['state'] == 0 for _, g, _ in blocks(d)))
        block = next(o for o, g, _ in blocks(s) if g['state'] == 0)
        bx = block['position'][0]
        hx = tr[s][0]
        side = -1 if hx <= bx else 1  # stand on the hero's side of the block, facing it
        target = bx + side * gap
        stop = s
        if abs(hx - target) > 0.2:
            stop, moved = p.walk_to(s + 1, hx, target)
            if moved != -side:  # arrived facing away: one frame's step towards the block turns the hero
                p.events += [(stop + 2, f'Move {-side},0'), (stop + 3, 'Move 0,0')]
                stop += 3
        else:
            p.events += [(s + 1, f'Move {-side},0'), (s + 2, 'Move 0,0')]
            stop = s + 2
        # The equation rolls when the block turns solid, half a second after it appears.
        ready = max(s + 33, stop + 3)
        p.run(ready + 1, [ready], trace=False)
        solid = [h for _, g, h in blocks(ready) if g['state'] >= 1 and h['_isShieldOff'] and h['isAlive']]
        if not solid:
            sys.exit(f'the block of frame {s} is not solid at {ready}')
        bit = 'One' if solid[0]['_result'] else 'Zero'
        for i in range(3):  # a three-hit combo: its third blow breaks the equation
            p.events += [(ready + 9 * i, f'Attack_{bit} 1'), (ready + 9 * i + 3, f'Attack_{bit} 0')]
        check = ready + 45
        tr = p.run(check + 1, [check])
        trial = next(fields(o, 'GhostTrialManager') for o in p.dump(check) if fields(o, 'GhostTrialManager'))
        hits = trial['hitCount']
        print(f'# block at ({bx:.2f}, {block["position"][1]:.2f}), bit {bit}: {hits} answered', file=sys.stderr)
        if hits >= trial['totalNumber']:
            p.events.append((check + 12, 'Move 1,0'))  # through the open firewall to the gate
            return p
        if abs(tr[check][0] - centre) > 1:
            p.walk_to(check + 2, tr[check][0], centre)
        spawn = s + 300 - 3
    sys.exit('the trial did not pass')


if __name__ == '__main__':
    plans = {'Level4': chase, 'Level5': ghost_trial}
    if len(sys.argv) != 2 or sys.argv[1] not in plans:
        sys.exit(__doc__)
    sys.stdout.write(plans[sys.argv[1]]().script())
