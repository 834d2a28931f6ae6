#!/usr/bin/env bash
# vrrun --record: the texts a program showed, written as a template when it ends, which GNU
# gettext's msgfmt --check and msgcat take; a second run merges into the file, keeping what it
# held. Each check prints what it got when it fails.
#   record.sh WORK_DIR EMULATOR VRRUN TARGET
set -uo pipefail
work=$1 emulator=$2 vrrun=$3 target=$4
source "$(dirname "$0")/../tools/scripts/run_checks.sh" "$work"
vrmsg=("$emulator" "$vrrun")
windows() { echo "Z:${1//\//\\}"; }
pot=$(windows "$work/seen.pot")

# A file that is there already: its entry stays, with its comment, and gains the reference seen.
cat >seen.pot <<'POT'
msgid ""
msgstr ""
"Project-Id-Version: target\n"
"Content-Type: text/plain; charset=UTF-8\n"

#. kept from before
#: earlier.c:1
msgid "Start caption"
msgstr ""
POT
run 0 "" --record "$pot" "$(windows "$target")" whole
run 0 "" --record "$pot" "$(windows "$target")" dialog
tr -d '\r' <seen.pot >seen.txt
msgfmt --check -o /dev/null seen.pot 2>msgfmt.txt || { fail "msgfmt --check refuses the template:"; cat msgfmt.txt seen.pot; }
msgcat seen.pot -o cat.pot 2>msgcat.txt || { fail "msgcat refuses the template:"; cat msgcat.txt; }
# What each text's entry must hold: a reference where it was seen.
while IFS='|' read -r reference text; do
  grep -B8 -x -F "msgid \"$text\"" seen.txt | grep -q -F -- "$reference" ||
    { fail "no entry for '$text' with the reference '$reference' in:"; cat seen.txt; }
done <<'EXPECTED'
run_target.exe:string:200|Own string
run_target.exe:string:201|Page title
run_target.exe:menu:popup|&Own menu
run_target.exe:menu:301|Own &item
run_target.exe:window:#32770:caption|Start caption
earlier.c:1|Start caption
run_target.exe:window:Static:101|Start label
EXPECTED
grep -q -x -F "#. kept from before" seen.txt || { fail "the comment of the entry that was there is gone:"; cat seen.txt; }
[[ $(grep -c -x -F 'msgid "Start caption"' seen.txt) == 1 ]] || { fail "'Start caption' not once:"; cat seen.txt; }

# A file that is no PO file is left as it is.
printf 'not "a PO file\n' >broken.pot
run 0 "record: .* is no PO file" --verbose --record "$(windows "$work/broken.pot")" "$(windows "$target")" dialog
[[ $(cat broken.pot) == 'not "a PO file' ]] || fail "a file that is no PO file was changed"
exit $((failures > 0))
