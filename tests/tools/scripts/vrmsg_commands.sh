#!/usr/bin/env bash
# vrmsg's commands through their command line, as a user runs them: build (checks, languages,
# exit status, no half-written file), check, dump (and the round trip through PO files), stats.
# Each check prints what it got when it fails.
#   vrmsg_commands.sh DATA_DIR WORK_DIR VRMSG...   (VRMSG may be "wine vrmsg.exe")
set -uo pipefail
data=$1 work=$2
shift 2
vrmsg=("$@")
source "$(dirname "$0")/run_checks.sh" "$work"

cp "$data"/de.po "$data"/fr.po .
printf 'OpenQuill\n' >phrase.txt
printf 'Wrong\n' >wrong.txt

# Help and usage.
run 0 "Usage: vrmsg COMMAND" --help
for command in build check dump stats; do run 0 "Usage: vrmsg $command" "$command" --help; done
run 2 "is not a command" frobnicate
run 2 "unknown option '--frob'" build --frob -o x.vr de.po
run 2 "needs --pass-phrase-file" build -o x.vr --utf16 de.po
run 2 "'de' is not a Windows language identifier" build -o x.vr de=de.po
run 2 "'00DE' names no language" build -o x.vr 00DE=de.po
run 2 "'0' is not a Windows language identifier" build -o x.vr --source-language 0 de.po

# Languages from the header, or given; a disagreement is a warning, two files of one language an error.
run 0 "7 records and 2 plural lines of 3 languages" build -o app.vr --source-language 0409 de.po fr.po
run 0 "5 records and 2 plural lines of 1 language written" build -o x.vr de.po
run 0 "header's Language 'de' is German \(Germany\), but the command line gives French" build -o x.vr 040C=de.po
run 0 "" build -o x.vr 0C07=de.po
run 1 "a second file of German \(Germany\)" build -o x.vr de.po 0407=fr.po
printf 'msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n\nmsgid "a"\nmsgstr "b"\n' >nolang.po
run 1 "nolang.po: error: the header names no Language; give one as 0407=nolang.po" build -o x.vr nolang.po
run 0 "" build -o x.vr 0407=nolang.po
sed 's/Language: fr/Language: xx/' fr.po >xx.po
run 1 "xx.po: error: the header's Language 'xx' names no Windows language; give one as 0407=xx.po" build -o x.vr xx.po
run 0 "xx.po: warning: the header's Language 'xx' names no Windows language; the command line gives French" build -o x.vr 040C=xx.po
run 0 "4 translated messages, 1 fuzzy translation, 1 untranslated message\." build -o x.vr --statistics de.po

# A failed build names file and line and leaves the output as it was.
printf 'keep me' >kept.vr
cp de.po broken.po
printf '\nmsgid "Save"\nmsgstr "Sichern\\q"\n' >>broken.po
run 1 "broken.po:[0-9]+: error: invalid escape sequence" build -o kept.vr broken.po
run 1 "vrmsg build: 1 error; kept.vr was not written" build -o kept.vr broken.po
[[ $(cat kept.vr) == "keep me" ]] || fail "a failed build changed its output"
ls kept.vr.* >/dev/null 2>&1 && fail "a failed build left a temporary file"
printf '\n#, c-format\nmsgid "%%d saved"\nmsgstr "%%s gesichert"\n' >>de.po.bad
cat de.po de.po.bad >format.po
run 1 "format.po:[0-9]+: error: conversions in 'msgid' and 'msgstr' for argument 1 are not the same" build -o kept.vr format.po
[[ $(cat kept.vr) == "keep me" ]] || fail "a failed build changed its output"

# A translation that could crash the program is an error with or without c-format; positional
# conversions too, unless --allow-positional; no-c-format alone turns the check off.
printf '\nmsgid "%%d items packed"\nmsgstr "%%s Gegenst\303\244nde"\n' >crash.add
cat de.po crash.add >crash.po
run 1 "crash.po:[0-9]+: error: .*printf would read a 32-bit integer as a string, which can crash the program" build -o kept.vr crash.po
sed 's/^msgid "%d items/#, no-c-format\nmsgid "%d items/' crash.po >nocheck.po
run 0 "" build -o x.vr nocheck.po
printf '\n#, c-format\nmsgid "%%s has %%d files"\nmsgstr "%%2$d Dateien hat %%1$s"\n' >positional.add
cat de.po positional.add >positional.po
run 1 "positional.po:[0-9]+: error: 'msgstr' numbers its conversions .*prints as they stand; reorder with FormatMessage inserts \(%1!d!\)" build -o kept.vr positional.po
run 0 "" build -o x.vr --allow-positional positional.po
[[ $(cat kept.vr) == "keep me" ]] || fail "a failed build changed its output"

# A plural rule nested beyond the limit (200,000 parentheses), or dividing by zero for some n
# below 1000, is an error at the header's line; one width of arithmetic on every build.
deep=$(printf '%*s' 200000 '' | tr ' ' '(')n$(printf '%*s' 200000 '' | tr ' ' ')')
for rule in "nplurals=2; plural=$deep;" "nplurals=2; plural=n>1 ? 1 : 1/(n-1);" "nplurals=4294967297; plural=0;" \
            "nplurals=2; plural=(n/4294967296)%2;"; do
    printf 'msgid ""\nmsgstr ""\n"Language: de\\n"\n"Content-Type: text/plain; charset=UTF-8\\n"\n"Plural-Forms: %s\\n"\n\nmsgid "a"\nmsgid_plural "b"\nmsgstr[0] "x"\nmsgstr[1] "y"\n' "$rule" >rule.po
    case $rule in
        *4294967296*) run 0 "" build -o x.vr rule.po ;;
        *4294967297*) run 1 "rule.po:1: error: nplurals must be a number from 1 to 100" build -o x.vr rule.po ;;
        *1/*) run 1 "rule.po:1: error: the plural expression divides by zero for n = 1" build -o x.vr rule.po ;;
        *) run 1 "rule.po:1: error: the plural expression nests deeper than 64 levels" build -o x.vr rule.po ;;
    esac
done

# Whatever is not a readable file is an error naming it, from every command.
mkdir -p adir
run 1 "adir: error: cannot read the file: Is a directory" build -o x.vr adir
run 1 "adir: error: cannot read the file: Is a directory" build -o x.vr --pass-phrase-file adir de.po
run 1 "adir: error: cannot read the file: Is a directory" check adir
run 1 "adir: error: cannot read the file: Is a directory" dump adir
run 1 "adir: error: cannot read the file: Is a directory" dump --source adir app.vr
run 1 "adir: error: cannot read the file: Is a directory" stats --source de.po adir
run 1 "adir: error: cannot read the file: Is a directory" pseudo -o x.po adir
run 1 "adir: error: cannot read the file: Is a directory" extract -o x.pot adir
run 1 "adir: error: cannot write the file" build -o adir de.po

run 1 "nodir/x.vr: error: cannot write the file: No such file or directory" build -o nodir/x.vr de.po
run 1 "missing.po: error: cannot read the file: No such file or directory" build -o x.vr missing.po
run 1 "nophrase.txt: error: cannot read the file: No such file or directory" build -o x.vr --pass-phrase-file nophrase.txt de.po
printf 'Pass\tphrase\n' >tab.txt
run 1 "tab.txt: error: its first line is no pass phrase of at most 259 printable ASCII characters" build -o x.vr --pass-phrase-file tab.txt de.po
ls nodir >/dev/null 2>&1 && fail "a failed write left something behind"

# check: what the library makes of a file.
run 0 "plain, UTF-8 text, 7 records, 3 languages" check app.vr
run 0 "0409 English \(United States\): 1 text$" check app.vr
run 0 "0407 German \(Germany\): 5 texts, 1 further plural form \(nplurals=2; plural=\(n != 1\);\)$" check app.vr
# Plural forms beyond the rule's count, and forms without their singular's record.
printf '#define U0419_005854A6B8B "x"\r\n#plural U0419_005854A6B8B 03 "y"\r\n#plural U0419_007FF964201 01 "z"\r\n#plural U0419 "nplurals=3; plural=n%%3;"\r\n' >forms.vr
run 0 "forms.vr: 0419: the plural entry 005854A6B8B has form 3, but the rule has 3 forms" check forms.vr
run 0 "forms.vr: 0419: the plural entry 007FF964201 has no record of its singular text" check forms.vr
run 0 '^  005854A6B8B\[3\] "y"$' dump forms.vr
run 0 "^  plural rule: nplurals=3; plural=n%3;$" dump forms.vr
run 0 "" build -o secret.vr --pass-phrase-file phrase.txt --utf16 de.po
run 1 "give its pass phrase with --pass-phrase-file" check secret.vr
run 1 "enciphered, text of unknown encoding, 0 records, 0 languages" check secret.vr
run 1 "nophrase.txt: error: cannot read the file: No such file or directory" check --pass-phrase-file nophrase.txt secret.vr
run 1 "nophrase.txt: error: cannot read the file: No such file or directory" stats --pass-phrase-file nophrase.txt --source de.po secret.vr
run 1 "missing.vr: error: cannot read the file: No such file or directory" check missing.vr
run 1 "the pass phrase is not the file's" check --pass-phrase-file wrong.txt secret.vr
run 0 "enciphered, UTF-16LE text, 5 records, 1 language$" check --pass-phrase-file phrase.txt secret.vr
printf '#define U0407_005854A6B8B "&Datei" \r\n#define U0407_005854A6B8B "&Akte"\r\n#define X0407_005854A6B8B "x"\r\n' >odd.vr
run 0 "odd.vr:1: passed over: the line does not end with the closing quote" check odd.vr
run 0 "odd.vr:3: passed over: the letter after" check odd.vr
printf '#define U0407_005854A6B8B "&Datei"\r\n#define U0407_005854A6B8B "&Akte"\r\n' >meet.vr
run 0 "meet.vr:2: the record of 0407 with key 005854A6B8B meets the one on line 1" check meet.vr
printf 'nothing here\n' >empty.vr
run 1 "would load no language" check empty.vr
: >zero.vr
run 1 "zero.vr: 0 bytes: the file is empty" check zero.vr
printf '\xEF\xBB\xBF#define U0407_005854A6B8B "&Datei"\r\n' >bom.vr
run 0 "bom.vr: the text begins with a byte-order mark, which the library passes over" check bom.vr
run 0 "plain, UTF-8 text, 1 record, 1 language" check bom.vr
{ printf '/*'; head -c 1000 /dev/zero | tr '\0' '-'; printf '*/\r\n#define U0407_005854A6B8B "&Datei"\r\n'; } >long_comment.vr
run 0 "long_comment.vr: 1042 bytes, plain, UTF-8 text, 1 record, 1 language" check long_comment.vr
# More languages than the library's list holds: a warning, and none with exactly 100.
for count in 100 101; do
    for ((i = 1; i <= count; i++)); do printf '#define U%04X_005854A6B8B "x"\n' $((0x0400 + i)); done >many$count.vr
done
run 0 "many101.vr: warning: 101 languages, more than the 100 that the library's language list holds" check many101.vr
run 0 "" check many100.vr
grep -q warning output.txt && fail "check many100.vr warned: $(cat output.txt)"

# dump: listing, and PO files that build the same records again.
msgfilter --keep-header -i de.po -o app.pot sed -e d 2>/dev/null || fail "msgfilter could not make the template"
run 0 '005854A6B8B "&File" -> "&Datei"' dump --source app.pot app.vr
"${vrmsg[@]}" dump --source app.pot app.vr 2>&1 | tr -d '\r' >first.txt
mkdir -p po
run 0 "de_DE.po: 5 texts of 0407" dump --source app.pot --po po app.vr
for po in po/*.po; do msgfmt --check -o /dev/null "$po" 2>/dev/null || fail "$po fails msgfmt --check"; done
run 0 "" build -o again.vr po/de_DE.po po/en_US.po po/fr_FR.po
"${vrmsg[@]}" dump --source app.pot again.vr 2>&1 | tr -d '\r' >second.txt
cmp -s first.txt second.txt || { fail "build, dump --po, build gave other records"; diff first.txt second.txt; }
run 2 "--po needs --source" dump --po po app.vr

# stats: per language, with the texts that are missing.
run 0 "0407 German \(Germany\): 5 of 7 texts translated \(71%\)" stats --source app.pot app.vr
run 0 '^    "Untranslated"' stats --source app.pot --missing app.vr
run 0 '^  plural entries with every form: 1 of 1 \(nplurals=2; plural=\(n != 1\);\)$' stats --source app.pot app.vr
# The record `--source-language` adds is the program's own language, not a translation of one text.
run 0 "0409 English \(United States\): the source language \(1 text, each its own source text\)" stats --source app.pot app.vr
grep -q "English.*translated" output.txt && fail "stats counts the source language as a translation: $(grep English output.txt)"

# Paths in any script: on Windows the arguments are read as UTF-16, not through the ANSI code page.
# (Wine reads a Unix command line by the locale's character set, hence a UTF-8 locale here.)
mkdir -p "переводы"
cp de.po "переводы/немецкий.po"
export LC_ALL=C.UTF-8
run 0 "" build -o "переводы/файл.vr" "переводы/немецкий.po"
run 0 "plain, UTF-8 text, 5 records, 1 language$" check "переводы/файл.vr"

echo "$failures failures"
(( failures == 0 ))
