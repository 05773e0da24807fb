#!/usr/bin/env python3
"""Fails when an include in src/ runs back up the floors of the house.

Every source belongs to a node: the record headers (the structs the show holds, listed in
cmake/record_headers.txt) form a node of their own, each module's ui/ folders form one node,
and every other file belongs to its top folder. An include is allowed only towards a lower
node. A module's ui includes its own core and what that core stands on (the nodes ranked
below it), widgets/ and platform/, and of other ui only the shell's small window interface:
never another module's core on its floor or above, never another module's ui. Only the
wiring includes several modules' ui, and the graph of nodes has no cycle.
Usage: check_floors.py SRC_DIR [STAMP]
"""
import os
import re
import sys

# Bottom to top. Nodes on one line share a floor and may not include each other, except
# where the line order below gives them a rank of their own.
RANKS = {
    'platform': 0,
    'records': 1,
    'widgets': 2, 'show': 2,
    'media': 3.0, 'shell': 3.1, 'cuelist': 3.2,
    'comms': 4, 'cueedit': 4, 'midi': 4, 'triggers': 4,
    'audio': 5.0, 'network': 5.1,
    'ui': 6,
    'app/wiring': 7,
    'app': 8,
}
# What any module's ui may include of another module's ui.
SHARED_UI = {'shell/ui/window_host.h', 'show/ui/window_utils.h'}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def load_records(here):
    with open(os.path.join(here, 'record_headers.txt')) as f:
        return {line.strip() for line in f if line.strip() and not line.startswith('#')}


def node(path, records):
    if path in records:
        return 'records'
    parts = path.split('/')
    if parts[0] == 'app':
        return 'app/wiring' if len(parts) > 2 and parts[1] == 'wiring' else 'app'
    if parts[0] == 'platform':
        # The Qt side of the prompter is a ui of the platform; the rest is the bottom floor.
        return 'platform/ui' if parts[1:3] == ['ui', 'qt'] else 'platform'
    if 'ui' in parts[:-1]:
        return parts[0] + '/ui'
    return parts[0]


def rank(n):
    return RANKS['ui'] if n.endswith('/ui') else RANKS[n]


def allowed(a, b, target):
    if a == b:
        return True
    if a.endswith('/ui') and b.endswith('/ui'):
        return target in SHARED_UI
    if a.endswith('/ui') and a != 'platform/ui':
        own = a[:-len('/ui')]
        return b in (own, 'platform', 'widgets') or rank(b) < rank(own)
    return rank(b) < rank(a)


def several_ui(edges):
    """Nodes other than the wiring that include more than one module's ui (the platform's Qt
    side and the shared window headers are no module's ui)."""
    found = []
    for a in sorted({a for a, _, _ in edges}):
        uis = {b for x, b, shared in edges
               if x == a and not shared and b.endswith('/ui') and b not in (a, 'platform/ui')}
        if a != 'app/wiring' and len(uis) > 1:
            found.append(f'  {a} includes several modules\' ui: {", ".join(sorted(uis))}')
    return found


def cycle(edges):
    """One cycle of the node graph as a list of nodes, or None."""
    graph = {}
    for a, b, _ in edges:
        if a != b:
            graph.setdefault(a, set()).add(b)
    state = {}

    def visit(n, path):
        state[n] = 'open'
        path.append(n)
        for m in sorted(graph.get(n, ())):
            if state.get(m) == 'open':
                return path[path.index(m):] + [m]
            if m not in state:
                found = visit(m, path)
                if found:
                    return found
        path.pop()
        state[n] = 'done'
        return None

    for n in sorted(graph):
        if n not in state:
            found = visit(n, [])
            if found:
                return found
    return None


def main():
    src = os.path.abspath(sys.argv[1])
    records = load_records(os.path.dirname(os.path.abspath(__file__)))
    bad = []
    edges = set()
    for dirpath, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith(('.h', '.cpp')):
                continue
            rel = os.path.relpath(os.path.join(dirpath, name), src)
            a = node(rel, records)
            with open(os.path.join(src, rel), errors='replace') as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m or not os.path.exists(os.path.join(src, m.group(1))):
                        continue
                    b = node(m.group(1), records)
                    edges.add((a, b, m.group(1) in SHARED_UI))
                    if not allowed(a, b, m.group(1)):
                        bad.append(f'  src/{rel}:{number}: {a} may not include {m.group(1)} ({b})')
    bad += several_ui(edges)
    loop = cycle(edges)
    if loop:
        bad.append('  the folders include each other: ' + ' -> '.join(loop))
    if bad:
        print('Includes that run back up the floors (see src/README.md):', file=sys.stderr)
        print('\n'.join(bad), file=sys.stderr)
        return 1
    if len(sys.argv) > 2:
        with open(sys.argv[2], 'w') as f:
            f.write('ok\n')
    return 0


if __name__ == '__main__':
    sys.exit(main())
