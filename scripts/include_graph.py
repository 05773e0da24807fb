#!/usr/bin/env python3
"""Prints the include graph between the folders of src/: one line per edge,
"from -> to  count", counting the #include "..." lines of one folder's files that name
a file of another. Each module's ui/ folder is its own node (midi/events/ui), the
wiring is app/wiring; other files count for their top folder (midi, shell).

    scripts/include_graph.py [SRC_DIR] [--ui]   (--ui: only edges out of ui/ nodes)
"""
import collections
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def node(path):
    parts = path.split('/')[:-1]
    if 'ui' in parts:
        return '/'.join(parts[:parts.index('ui') + 1])
    if parts[:2] == ['app', 'wiring']:
        return 'app/wiring'
    return parts[0] if parts else '.'


def main():
    args = [a for a in sys.argv[1:] if not a.startswith('--')]
    src = os.path.abspath(args[0] if args else 'src')
    ui_only = '--ui' in sys.argv
    edges = collections.Counter()
    for root, _, files in os.walk(src):
        for name in files:
            if not name.endswith(('.h', '.cpp')):
                continue
            full = os.path.join(root, name)
            here = node(os.path.relpath(full, src))
            with open(full, encoding='utf-8', errors='replace') as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if not m or not os.path.exists(os.path.join(src, m.group(1))):
                        continue
                    there = node(m.group(1))
                    if there != here:
                        edges[(here, there)] += 1
    for (a, b), n in sorted(edges.items()):
        if ui_only and not a.endswith('/ui'):
            continue
        print(f'{a} -> {b}  {n}')


if __name__ == '__main__':
    main()
