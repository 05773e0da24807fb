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

# (file to plant into, include(s) to plant, must the check refuse it?, what the refusal says)
CASES = [
    ('platform/timer/timer_service.h', 'show/show_data.h', True),
    ('cuelist/cue_list.cpp', 'shell/ui/main_window.h', True),
    ('show/show_data.h', 'cuelist/cue_list.h', True, 'include each other: '),
    ('shell/show_commands.cpp', 'cuelist/cue_list.h', True),
    ('audio/control/audio_control.cpp', 'network/osc/osc_link.h', True),
    ('comms/comms_service.cpp', 'midi/ports/midi_out.h', True),
    ('cuelist/ui/cue_list_window.cpp', 'triggers/ui/clock_windows.h', True),
    ('triggers/triggers_service.cpp', 'app/wiring/triggers_wiring.h', True),
    # A module's ui stands on its own core only: no other module's core on its floor or above.
    ('triggers/ui/timecode_window.cpp', 'audio/control/audio_control.h', True),
    ('comms/ui/serial_window.cpp', 'midi/ports/midi_out.h', True),
    ('shell/ui/main_window.cpp', 'cuelist/cue_list.h', True),
    # Only the wiring includes several modules' ui.
    ('app/main.cpp', ('cuelist/ui/go_button_window.h', 'triggers/ui/timecode_window.h'), True,
     "several modules' ui"),
    # What the floors allow: downwards, and a module's ui over its own core.
    ('network/network_binding.cpp', 'audio/control/audio_control.h', False),
    ('cuelist/ui/cue_list_window.cpp', 'cuelist/cue_list.h', False),
    ('show/show_data.h', 'cuelist/cue_record.h', False),
    ('triggers/ui/timecode_window.cpp', 'cuelist/cue_list.h', False),
    ('comms/ui/serial_window.cpp', 'widgets/pk_button_mod.h', False),
    ('app/main.cpp', 'cuelist/ui/go_button_window.h', False),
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
    for where, include, refused, *said in CASES:
        includes = (include,) if isinstance(include, str) else include
        path = os.path.join(tree, where)
        if not all(os.path.exists(os.path.join(tree, p)) for p in (where,) + includes):
            failures.append(f'fixture gone: {where} or {include}')
            continue
        with open(path) as f:
            original = f.read()
        with open(path, 'a') as f:
            f.writelines(f'\n#include "{p}"\n' for p in includes)
        result = run(tree)
        with open(path, 'w') as f:
            f.write(original)
        mention = said[0] if said else includes[0]
        if refused and (result.returncode == 0 or mention not in result.stderr):
            failures.append(f'{where} including {include} was not refused')
        if not refused and result.returncode != 0:
            failures.append(f'{where} including {include} was refused:\n{result.stderr}')

for f in failures:
    print('FAIL:', f)
passed = len(CASES) + 1 - len(failures)
print(f'{passed} passed, {len(failures)} failed')
sys.exit(1 if failures else 0)
