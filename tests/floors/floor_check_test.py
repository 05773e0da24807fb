#!/usr/bin/env python3
"""The build's floor check refuses an include that runs back up, and passes today's tree.

Copies src/ into a temporary folder, plants one include at a time and runs
cmake/check_floors.py on the copy. Usage: floor_check_test.py PROJECT_SOURCE_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile

root = os.path.abspath(sys.argv[1])
check = os.path.join(root, 'cmake', 'check_floors.py')

# (file to plant into, include to plant, must the check refuse it?)
CASES = [
    ('platform/timer/timer_service.h', 'show/show_data.h', True),
    ('cuelist/cue_list.cpp', 'shell/ui/main_window.h', True),
    ('show/show_data.h', 'cuelist/cue_list.h', True),
    ('shell/show_commands.cpp', 'cuelist/cue_list.h', True),
    ('audio/control/audio_control.cpp', 'network/osc/osc_link.h', True),
    ('comms/comms_service.cpp', 'midi/ports/midi_out.h', True),
    ('cuelist/ui/cue_list_window.cpp', 'triggers/ui/clock_windows.h', True),
    ('triggers/triggers_service.cpp', 'app/wiring/triggers_wiring.h', True),
    # What the floors allow: downwards, and a module's ui over its own core.
    ('network/network_binding.cpp', 'audio/control/audio_control.h', False),
    ('cuelist/ui/cue_list_window.cpp', 'cuelist/cue_list.h', False),
    ('show/show_data.h', 'cuelist/cue_record.h', False),
]


def run(tree):
    return subprocess.run([sys.executable, check, tree], capture_output=True, text=True)


failures = []
with tempfile.TemporaryDirectory() as tmp:
    tree = os.path.join(tmp, 'src')
    shutil.copytree(os.path.join(root, 'src'), tree)
    clean = run(tree)
    if clean.returncode != 0:
        failures.append('the tree as it stands is refused:\n' + clean.stderr)
    for where, include, refused in CASES:
        path = os.path.join(tree, where)
        if not os.path.exists(path) or not os.path.exists(os.path.join(tree, include)):
            failures.append(f'fixture gone: {where} or {include}')
            continue
        with open(path) as f:
            original = f.read()
        with open(path, 'a') as f:
            f.write(f'\n#include "{include}"\n')
        result = run(tree)
        with open(path, 'w') as f:
            f.write(original)
        if refused and (result.returncode == 0 or include not in result.stderr):
            failures.append(f'{where} including {include} was not refused')
        if not refused and result.returncode != 0:
            failures.append(f'{where} including {include} was refused:\n{result.stderr}')

for f in failures:
    print('FAIL:', f)
passed = len(CASES) + 1 - len(failures)
print(f'{passed} passed, {len(failures)} failed')
sys.exit(1 if failures else 0)
