#!/usr/bin/env bash
# vrmsg extract on a program whose MENUEX template GNU windres wrote (no padding after the last
# item): every item's text, with its reference, as from any other menu.
#   menuex_windres.sh WORK_DIR PROGRAM.exe VRMSG...   (VRMSG may be "wine vrmsg.exe")
set -uo pipefail
work=$1 program=$2
shift 2
vrmsg=("$@")
source "$(dirname "$0")/run_checks.sh" "$work"
cp "$program" menuex.exe
run 0 "menuex.pot: 4 texts" extract -o menuex.pot menuex.exe
for line in '#: menuex.exe:MENU:1:0409:P0' 'msgid "&File"' '#: menuex.exe:MENU:1:0409:101' 'msgid "&Open"' \
            '#: menuex.exe:MENU:1:0409:102' 'msgid "E&xit"' '#: menuex.exe:MENU:1:0409:103' 'msgid "&Help"'; do
    grep -qxF -- "$line" menuex.pot || fail "menuex.pot has no line '$line'"
done
echo "$failures failures"
(( failures == 0 ))
