#!/usr/bin/env bash
# The reviewer's signal check: kvxpro3 started offscreen in a folder of its own (new show,
# a good show beside a backup holding more or less, a damaged show beside a good backup)
# and sent SIGTERM, SIGINT or SIGHUP at a random moment of start-up, open or the running
# program, sometimes a second signal during the shut-down. Every round must end the
# program by itself with status 0 and the settings written, never replace a good backup
# by one with less in it and never leave an empty backup. Prints the longest time from
# the signal to the end of the program. The rounds are the test
# SignalExit.RandomMomentsNeverLoseABackup of tests/shell, run ROUNDS times.
#
# Usage: tools/signal_rounds.sh [ROUNDS]   (default 50; builds first)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
kvx_build build -DKVX_BUILD_TESTS=ON >/dev/null
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export QT_QPA_PLATFORM=offscreen KVX_SETTINGS_FILE="$tmp/settings.ini" XDG_CONFIG_HOME="$tmp/config"
status=0
KVX_SIGNAL_ROUNDS="${1:-50}" build/tests/test_shell \
    --gtest_filter='SignalExit.RandomMomentsNeverLoseABackup' >"$tmp/out" 2>&1 || status=$?
grep -E '^\[ +(OK|FAILED|PASSED) |rounds,|Failure|round [0-9]+:|exit status' "$tmp/out" || true
exit "$status"
