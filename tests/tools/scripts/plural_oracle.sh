#!/usr/bin/env bash
# VrGetPluralStr against ngettext on the system's own catalogues of languages with more than two
# plural forms: for each language, the .mo file with the most plural entries that vrmsg builds; msgunfmt gives its PO file, vrmsg build the message file, the host under
# Wine the form the library chooses for every plural entry and n from 0 to 200, and Python's
# gettext, with the same .mo file, what ngettext chooses. The texts chosen must be equal.
#   plural_oracle.sh WORK_DIR EMULATOR VRMSG_EXE PLURAL_HOST_EXE
set -uo pipefail
work=$1 emulator=$2 vrmsg=$3 host=$4
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work"
failures=0 last=200

# The language's .mo files, the most plural entries first (then by path); one line each.
by_plurals() {
    local lang=$1 mo count
    while read -r mo; do
        count=$(msgunfmt "$mo" 2>/dev/null | grep -c '^msgid_plural')
        (( count > 0 )) && printf '%06d %s\n' "$count" "$mo"
    done < <(find "/usr/share/locale/$lang/LC_MESSAGES" -name '*.mo' | LC_ALL=C sort)
}

# The first of them that vrmsg builds, made into work/LANG.vr; its path.
message_file() {
    local lang=$1 id=$2 count mo
    while read -r count mo; do
        msgunfmt "$mo" 2>/dev/null | msgconv --to-code=UTF-8 -o "$lang.po" 2>/dev/null || continue
        "$emulator" "$vrmsg" build --allow-positional -o "$lang.vr" "$id=$lang.po" >"$lang.build.txt" 2>&1 || continue
        echo "$mo"
        return 0
    done < <(by_plurals "$lang" | LC_ALL=C sort -k1,1r -k2,2)
    return 1
}

for pair in ru:0419 pl:0415 ar:0401 cs:0405; do
    lang=${pair%:*} id=${pair#*:}
    if ! mo=$(message_file "$lang" "$id"); then
        echo "FAIL: $lang: no .mo file with plural entries that vrmsg builds"; failures=$((failures + 1)); continue
    fi
    grep -m1 'Plural-Forms' "$lang.po"
    python3 "$here/plural_oracle.py" cases "$mo" "$lang.cases"
    if ! "$emulator" "$host" "$lang.vr" "$id" "$lang.cases" "$last" "$lang.got" </dev/null | tr -d '\r'; then
        echo "FAIL: $lang: the host failed"; failures=$((failures + 1)); continue
    fi
    python3 "$here/plural_oracle.py" compare "$mo" "$lang.cases" "$last" "$lang.got" || failures=$((failures + 1))
done
echo "$failures failures"
(( failures == 0 ))
