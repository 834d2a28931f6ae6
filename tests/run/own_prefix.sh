#!/usr/bin/env bash
# Runs a test program in a fresh Wine prefix of its own, whose wineserver serves it alone: for
# a program that must be alone in its prefix. (taskmgr asks for the system's handle list, and
# Wine 8's wineserver crashes answering that while a process of the prefix is being created.)
# The server is started before the test, persistent and with core dumps on, so that it is one
# server for the whole test and a crash of it fails the test by name.
#   own_prefix.sh WINEARCH EMULATOR TEST_PROGRAM [ARGUMENTS...]
set -uo pipefail
export WINEARCH=$1
emulator=$2
shift 2
unset VR_KEEP_WINEPREFIX
source "$(dirname "$0")/../../scripts/wine-env.sh"
(ulimit -c unlimited 2>/dev/null || true; wineserver -p) </dev/null >/dev/null 2>&1
"$emulator" "$@"
status=$?
vr_wine_server_crashes || status=1
exit "$status"
