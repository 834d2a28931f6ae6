#!/usr/bin/env bash
# build -> dump --po -> build on real PO files (every 40th .mo file of the machine, as the gettext
# oracle takes them): the second message file holds the same records as the first; the PO files
# dump writes pass msgfmt --check, carry the file's own Plural-Forms (a file built from plural
# entries) or the one msginit writes for their language and, in each plural entry, exactly that
# many forms.
#   dump_round_trip.sh WORK_DIR VRMSG...
set -uo pipefail
work=$1
shift
vrmsg=("$@")
source "$(dirname "$0")/run_checks.sh" "$work"
files=0 records=0

# Each file is taken in a job of its own (four at a time), which leaves its findings in
# NAME.result: "FAIL: ..." lines, or "records N" once it went through.
# The Plural-Forms msginit writes for a language from a template without one, or nothing when
# it knows none.
printf 'msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\nmsgid "a"\nmsgid_plural "b"\nmsgstr[0] ""\nmsgstr[1] ""\n' >neutral.pot
msginit_forms() {
    msginit --no-translator --no-wrap -l "$1" -i neutral.pot -o - 2>/dev/null |
        sed -n 's/^"Plural-Forms: \(nplurals=[0-9].*\)\\n"$/\1/p'
}

round_trip() {
    local po=$1 name=$2
    (
    failures=0
    fail() { echo "FAIL: $*" >>"$name.result"; }
    "${vrmsg[@]}" build --allow-positional -o "$name.vr" "$po" >/dev/null 2>&1 || exit 0
    msgfilter --keep-header -i "$po" -o "$name.pot" sed -e d 2>/dev/null || { fail "msgfilter $name"; exit; }
    mkdir -p "$name.dump"
    "${vrmsg[@]}" dump --source "$name.pot" --po "$name.dump" "$name.vr" >/dev/null 2>&1 || { fail "dump --po $name"; exit; }
    local dumped=("$name".dump/*.po)
    msgfmt --check -o /dev/null "${dumped[@]}" 2>"$name.msgfmt" || { fail "$name: msgfmt --check: $(head -2 "$name.msgfmt")"; exit; }
    "${vrmsg[@]}" build --allow-positional -o "$name.again.vr" "${dumped[@]}" >/dev/null 2>"$name.build" ||
        { fail "$name: build of the dump: $(grep error "$name.build" | head -2)"; exit; }
    "${vrmsg[@]}" dump "$name.vr" >"$name.first" 2>&1
    "${vrmsg[@]}" dump "$name.again.vr" >"$name.second" 2>&1
    cmp -s "$name.first" "$name.second" ||
        fail "$name: build, dump --po, build: $(wc -l <"$name.first") lines of records, then $(wc -l <"$name.second")"
    # A file with plural entries carries its own rule, which the dump gives back; others get
    # msginit's.
    local language forms ours
    language=$(sed -n 's/^"Language: \(.*\)\\n"$/\1/p' "${dumped[0]}")
    forms=$(msginit_forms "$language")
    grep -q '^msgid_plural' "$po" && forms=$(sed -n 's/^"Plural-Forms: *\(.*\)\\n"$/\1/p' "$po" | head -1)
    ours=$(sed -n 's/^"Plural-Forms: \(.*\)\\n"$/\1/p' "${dumped[0]}")
    [[ -z $forms || $forms == "$ours" ]] || fail "$name ($language): Plural-Forms '$ours', expected '$forms'"
    echo "records $(grep -c '^  ' "$name.first")" >>"$name.result"
    ) &
    while (( $(jobs -rp | wc -l) >= 4 )); do wait -n; done
}

mapfile -t mos < <(find /usr/share/locale -name '*.mo' 2>/dev/null | LC_ALL=C sort | awk 'NR % 40 == 1')
for mo in "${mos[@]}"; do
    name=$(echo "${mo#/usr/share/locale/}" | tr '/' '_')
    name=${name%.mo}
    msgunfmt "$mo" -o "$name.raw" 2>/dev/null && msgconv --to-code=UTF-8 "$name.raw" -o "$name.po" 2>/dev/null || continue
    round_trip "$name.po" "$name"
done
# One form (Japanese) and three (Czech): every form a plural entry needs, none it does not.
printf 'msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n"Plural-Forms: nplurals=2; plural=(n != 1);\\n"\n\n#, c-format\nmsgid "%%d file"\nmsgid_plural "%%d files"\nmsgstr[0] "%%d X"\nmsgstr[1] "%%d Y"\n' >plural.po
for language in ja cs; do
    sed "s/^\"Content-Type/\"Language: $language\\\\n\"\n\"Content-Type/" plural.po >"plural_$language.po"
    [[ $language == ja ]] && sed -i 's/nplurals=2; plural=(n != 1);/nplurals=1; plural=0;/; /^msgstr\[1\]/d' "plural_$language.po"
    [[ $language == cs ]] && sed -i 's/nplurals=2; plural=(n != 1);/nplurals=3; plural=(n==1) ? 0 : (n>=2 \&\& n<=4) ? 1 : 2;/; $a msgstr[2] "%d Z"' "plural_$language.po"
    round_trip "plural_$language.po" "plural_$language"
done
wait
cat ./*.result 2>/dev/null | grep '^FAIL' | while read -r line; do echo "$line"; done
failures=$((failures + $(cat ./*.result 2>/dev/null | grep -c '^FAIL')))
files=$(cat ./*.result 2>/dev/null | grep -c '^records')
records=$(cat ./*.result 2>/dev/null | awk '/^records/ {n += $2} END {print n + 0}')
[[ $(cat plural_ja.dump/*.po | grep -c '^msgstr\[') == 1 ]] || fail "Japanese: not one form: $(grep '^msgstr' plural_ja.dump/*.po)"
[[ $(cat plural_cs.dump/*.po | grep -c '^msgstr\[') == 3 ]] || fail "Czech: not three forms: $(grep '^msgstr' plural_cs.dump/*.po)"
(( files > 50 )) || fail "only $files files went through"
echo "$files files, $records records: the same after build, dump --po, build"
echo "$failures failures"
(( failures == 0 ))
