#!/usr/bin/env bash
# The whole chain: PO files -> vrmsg build (plain and enciphered, UTF-8 and UTF-16LE, with and
# without the source language) -> the library in a host under Wine -> VrGetStr in every
# language, and the source language listed.
#   chain_end_to_end.sh DATA_DIR WORK_DIR EMULATOR VRMSG_EXE CHAIN_HOST_EXE
set -uo pipefail
data=$1 work=$2 emulator=$3 vrmsg=$4 host=$5
rm -rf "$work" && mkdir -p "$work" && cd "$work"
failures=0
printf 'OpenQuill\n' >phrase.txt

# Every translation of both files; Close is fuzzy and stays as it is.
tab=$'\t'
cat >texts.txt <<TEXTS
listed${tab}0407
listed${tab}040C
0407${tab}&File${tab}&Datei
0407${tab}Open a file\\tCtrl+O${tab}Datei öffnen\\tStrg+O
0407${tab}Close${tab}Close
0407${tab}Quote "this"${tab}Zitiere „das“\\ – zwei Zeilen
0407${tab}one file${tab}eine Datei
0407${tab}%d files${tab}%d Dateien
040C${tab}&File${tab}&Fichier
040C${tab}one file${tab}one file
TEXTS
{ cat texts.txt; printf 'listed\t0409\n0409\t&File\t&File\n0409\tone file\tone file\n'; } >with_source.txt

variant() {
    local name=$1 expectations=$2 phrase=$3
    shift 3
    if ! "$emulator" "$vrmsg" build -o "$name.vr" "$@" "$data/de.po" "$data/fr.po" >"$name.build.txt" 2>&1; then
        echo "FAIL: $name: vrmsg build failed"; cat "$name.build.txt"; failures=$((failures + 1)); return
    fi
    echo "== $name"
    "$emulator" "$host" "$name.vr" "$phrase" "$expectations" | tr -d '\r' | tee "$name.host.txt"
    [[ ${PIPESTATUS[0]} == 0 ]] || failures=$((failures + 1))
}

variant plain texts.txt -
variant plain_source with_source.txt - --source-language 0409
variant enciphered texts.txt OpenQuill --pass-phrase-file phrase.txt
variant enciphered_utf16_source with_source.txt OpenQuill --pass-phrase-file phrase.txt --utf16 --source-language 0409
echo "$failures failures"
(( failures == 0 ))
