#!/usr/bin/env bash
# The reviewer's GO check, end to end: a show written by the independent generator (cue 1
# plays a sox-made tone on bus 1), driver 1 (JACK) in a settings file the program's settings
# code writes, a private dummy JACK server, kvxpro3 under Xvfb, a Space key press from
# xdotool, the program's ports captured by a JACK client: the tone must come within one
# period plus 2 ms of the key, the operations log must hold cue 1's GO, and quitting must
# leave no JACK client; 200 GOs of a ramp file must each start on the file's first frame. The
# check itself is the test tests/audio/control/kvxpro3, here with the period goal held and
# 200 ramp GOs instead of 10 (run it on a quiet machine; in ./test the GO has only to sound).
#
# Usage: tools/go_on_jack_check.sh [FOLDER]
#   FOLDER (default: a new temporary folder) keeps show.kvx3, settings.ini, tone.wav,
#   operations.log and the program's messages (program.err) for a look afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-$(mktemp -d)}"
mkdir -p "$dir"
# ./test sets up, builds and runs the one check.
KVX_GO_TIMING_STRICT=1 KVX_RAMP_GOS=200 KVX_GO_CHECK_DIR="$dir" ./test -R '^audio_control_kvxpro3$'
echo "files of the run: $dir"
echo "--- operations log"
cat "$dir/operations.log"
