#!/usr/bin/env bash
# vrmsg extract on a program whose MENUEX template GNU windres wrote (no padding after the last
# item): every item's text, with its reference, as from any other menu; and with
# --with-system-texts the message-box buttons and the names of the languages listed, each with
# its comment, once.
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

printf 'msgid ""\nmsgstr ""\n"Language: fr\\n"\n"Content-Type: text/plain; charset=UTF-8\\n"\n' >fr.po
run 0 "system.pot: 19 texts" extract --with-system-texts --languages=en,de,0C0A,fr.po,de_AT -o system.pot menuex.exe
msgfmt --check -o /dev/null system.pot 2>/dev/null || fail "msgfmt --check system.pot"
for text in OK Cancel '&Abort' '&Retry' '&Ignore' '&Yes' '&No' '&Close' Help '&Try Again' '&Continue'; do
    grep -B1 -xF "msgid \"$text\"" system.pot | grep -q '^#\. A button of the message boxes the program shows' ||
        fail "system.pot: no message-box button \"$text\" with its comment"
done
for name in English German Spanish French; do
    grep -B1 -xF "msgid \"$name\"" system.pot | grep -qF "#. The name of $name in the program's Language menu" ||
        fail "system.pot: no language name \"$name\" with its comment"
done
run 0 "buttons.pot: 15 texts" extract --with-system-texts -o buttons.pot menuex.exe
run 2 "--languages needs --with-system-texts" extract --languages=de -o x.pot menuex.exe
run 1 "'xx' names no language" extract --with-system-texts --languages=de,xx -o x.pot menuex.exe
run 1 "missing.po: cannot read the file" extract --with-system-texts --languages=missing.po -o x.pot menuex.exe
echo "$failures failures"
(( failures == 0 ))
