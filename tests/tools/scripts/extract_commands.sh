#!/usr/bin/env bash
# vrmsg extract and vrmsg pseudo through their command line, on the sample host and on Wine's
# own programs: a template GNU gettext takes, with references, the left-out texts and the
# Language comment, in a stable order; clear errors on broken files; a pseudo-translation that
# msgfmt and vrmsg build take. Each check prints what it got when it fails.
#   extract_commands.sh WORK_DIR SAMPLE.exe VRMSG...   (VRMSG may be "wine vrmsg.exe")
set -uo pipefail
work=$1 sample=$2
shift 2
vrmsg=("$@")
wine32=/usr/lib/i386-linux-gnu/wine/i386-windows
wine64=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows
source "$(dirname "$0")/run_checks.sh" "$work"

# has FILE PATTERN: the file holds a line matching PATTERN (grep -E).
has() { grep -Eq -- "$2" "$1" || fail "$1 has no line '$2'"; }
lacks() { ! grep -Eq -- "$2" "$1" || fail "$1 has a line '$2': $(grep -E -- "$2" "$1" | head -1)"; }

run 0 "Usage: vrmsg extract" extract --help
run 0 "Usage: vrmsg pseudo" pseudo --help
run 2 "an output file" extract "$sample"

# The sample: its menus, dialogs and strings; the texts the library never translates left out.
cp "$sample" sample.exe
run 0 "sample.pot: 22 texts; 4 left out" extract -o sample.pot sample.exe
msgfmt --check -o /dev/null sample.pot 2>msgfmt.txt || { fail "msgfmt --check sample.pot"; cat msgfmt.txt; }
msginit --no-translator -l de_DE -i sample.pot -o de.po >/dev/null 2>&1 || fail "msginit does not take sample.pot"
has sample.pot '^#: sample.exe:MENU:100:0409:P0$'
has sample.pot '^#: sample.exe:MENU:100:0409:500$'
has sample.pot '^#: sample.exe:DIALOG:[0-9]+:0409:caption$'
has sample.pot '^#: sample.exe:DIALOG:[0-9]+:0409:[0-9]+$'
has sample.pot '^#: sample.exe:STRINGTABLE:[0-9]+:0409:[0-9]+$'
has sample.pot '^msgid "&New note\\tCtrl\+N"$'
grep -B2 '^msgid "&Language"$' sample.pot | grep -q '^#\. The library shows this menu item as its translation followed by "/&Language"\.$' ||
    fail "no extracted comment before msgid \"&Language\""
lacks sample.pot '^msgid "`'
lacks sample.pot '^msgid ".*\((c|C)\) '
[[ $(grep -c '^msgid ""$' sample.pot) == 1 ]] || fail "an empty text besides the header"

# The same programs give the same template, up to its creation date.
run 0 "" extract -o again.pot sample.exe
diff <(grep -v POT-Creation-Date sample.pot) <(grep -v POT-Creation-Date again.pot) >/dev/null ||
    fail "two extractions of one program differ"

# Wine's programs, 32- and 64-bit: one set of texts, every language; several modules at once.
run 0 "texts" extract -o n32.pot "$wine32/notepad.exe"
run 0 "texts" extract -o n64.pot "$wine64/notepad.exe"
diff <(grep ^msgid n32.pot) <(grep ^msgid n64.pot) >/dev/null || fail "notepad's 32- and 64-bit texts differ"
has n32.pot '^#: notepad.exe:MENU:513:0007:257$'
run 0 "texts" extract -o both.pot "$wine32/notepad.exe" "$wine64/regedit.exe"
has both.pot '^#: regedit.exe:MENU:130:0409:P1.0$'
msgfmt --check -o /dev/null both.pot 2>/dev/null || fail "msgfmt --check both.pot"

# msgcat and msgmerge read a reference's last part as a line number: every reference survives.
references() { grep '^#:' "$1" | tr ' ' '\n' | grep -v '^#:$' | sort; }
for pot in sample.pot both.pot; do
    msgcat -o "cat-$pot" "$pot" 2>/dev/null || fail "msgcat $pot"
    changed=$(diff <(references "$pot") <(references "cat-$pot") | grep '^>' | head -3)
    [[ -z $changed ]] || fail "msgcat rewrites references of $pot: $changed"
done

# Broken files: an error naming the file and what is wrong, and no template written.
printf 'not a program' >text.exe
run 1 "text.exe: error: not a PE file \(no MZ header\)" extract -o broken.pot text.exe
head -c 300000 "$wine32/notepad.exe" >cut.exe
run 1 "cut.exe: error: .*past the end of the file" extract -o broken.pot sample.exe cut.exe
[[ ! -e broken.pot ]] || fail "a template was written from a broken file"

# The pseudo-translation: msgfmt and vrmsg build take it; every text changes.
run 0 "sample-pseudo.po: 22 texts pseudo-translated for Pseudo" pseudo sample.pot -o sample-pseudo.po
msgfmt --check -o /dev/null sample-pseudo.po 2>msgfmt.txt || { fail "msgfmt --check sample-pseudo.po"; cat msgfmt.txt; }
has sample-pseudo.po '^"Language: qps@ploc\\n"$'
has sample-pseudo.po '^msgstr "\[&Néш ñöťé~\]\\tCtrl\+N"$'
unchanged=$(msgcat --no-wrap sample-pseudo.po |
            awk '/^msgid /{id=$0; sub(/^msgid /,"",id)} /^msgstr /{s=$0; sub(/^msgstr /,"",s); if (id != "\"\"" && s == id) print id}')
[[ -z $unchanged ]] || fail "texts the pseudo-translation leaves unchanged: $unchanged"
run 0 "1 language" build -o pseudo.vr sample-pseudo.po
run 0 "0501" check pseudo.vr
run 0 "for German" pseudo --lang 0x0407 sample.pot -o german.po
grep -q '^"Language: de_DE\\n"$' german.po || fail "--lang 0x0407 gives no Language: de_DE"
run 2 "names no language" pseudo --lang 00DE sample.pot -o x.po

# Every program of Wine's at once: its pseudo-translation keeps every conversion and insert
# whole, so build refuses nothing for its formats; only texts that meet in one key, which extract
# warned of, are errors (wine_programs.sh takes each program on its own, natively).
run 0 "texts" extract -o wine.pot "$wine32"/*.exe
run 0 "pseudo-translated" pseudo -o wine-pseudo.po wine.pot
"${vrmsg[@]}" build -o wine.vr wine-pseudo.po >wine-build.txt 2>&1
formats=$(tr -d '\r' <wine-build.txt | grep ': error: ' | grep -v 'have one key (length and CRC-32)' | head -3)
[[ -z $formats ]] || fail "build of Wine's pseudo-translation: $formats"

[[ $failures == 0 ]] && echo "all checks passed"
exit $((failures > 0))
