#!/usr/bin/env bash
# vrmsg preview on the fixture (tests/tools/preview/fixture.rc, built into the oracle): in
# German a button text 20 pixels too wide, a check box text that fits only without the box, a
# label that wraps into a line it has not (and so grows into the edit beside it), two items of
# one menu with "&D"; in English nothing. The oracle measures the German texts with
# GetTextExtentPoint32W in each control's font; the findings must give the same widths.
# Then the text checks on the same translation: the lost ellipsis and accelerator text.
#   preview_fixture.sh WORK_DIR DATA_DIR ORACLE.exe VRMSG...   (VRMSG may be "wine vrmsg.exe")
set -uo pipefail
work=$1 data=$2 oracle=$3
shift 3
vrmsg=("$@")
emulator=("${vrmsg[@]:0:${#vrmsg[@]}-1}")
source "$(dirname "$0")/../scripts/run_checks.sh" "$work"

run 0 "Usage: vrmsg preview" preview --help
run 2 "either a message file" preview -o out "$oracle"
run 2 "four hexadecimal digits" preview --resource-languages --lang 04x7 -o out "$oracle"
run 1 "cannot read" preview --resource-languages -o out missing.exe

cp "$oracle" fixture.exe
run 0 "fixture.pot" extract -o fixture.pot fixture.exe
run 0 "" build -o de.vr --source-language 0409 "$data/de.po"
run 1 "8 pictures, [0-9]+ findings" preview fixture.exe --messages de.vr -o out --strict
for file in index.html findings.json fixture.exe-DIALOG-100-source.png fixture.exe-DIALOG-100-0407.png \
            fixture.exe-MENU-200-source.png fixture.exe-MENU-200-0407.png; do
    [[ -s out/$file ]] || fail "out/$file was not written"
done
[[ $(head -c 8 out/fixture.exe-DIALOG-100-0407.png | od -An -tx1 | tr -d ' ') == 89504e470d0a1a0a ]] ||
    fail "the dialog's picture is no PNG"

"${emulator[@]}" fixture.exe >oracle.txt 2>&1 </dev/null || { fail "the oracle failed"; cat oracle.txt; }
tr -d '\r' <oracle.txt >measures.txt
python3 - out/findings.json measures.txt <<'PY' || fail "the findings are not the expected ones"
import json, sys
pictures = json.load(open(sys.argv[1]))["pictures"]
measures = {int(f[0]): list(map(int, f[1:])) for f in (l.split() for l in open(sys.argv[2]) if l.strip())}
ok = True
def expect(what, got, wanted):
    global ok
    print(("ok  " if got == wanted else "FAIL") + f" {what}: got {got!r}, expected {wanted!r}")
    ok &= got == wanted
def findings(resource, language):
    return [f for p in pictures if p["resource"] == resource and p["language"] == language for f in p["findings"]]
def one(resource, kind, control):
    found = [f for f in findings(resource, "0407") if f["kind"] == kind and f["control"] == control]
    expect(f"{resource} 0407 {kind} findings of control {control}", len(found), 1)
    return found[0] if found else {"needs": None, "has": None, "detail": ""}
width, client, height, line, zero = measures[101]
button = one("DIALOG:100", "clipped", "101")
expect("the button's text width (oracle: GetTextExtentPoint32W)", button["needs"], width)
expect("the button's room: its width less 3 pixels each side", button["has"], client - 6)
expect("pixels too wide", button["needs"] - button["has"], 20)
width, client, height, line, zero = measures[102]
check = one("DIALOG:100", "clipped", "102")
expect("the check box's text width", check["needs"], width)
expect("the check box's room: its width less the box and half a '0'", check["has"], client - 13 - zero // 2)
expect("the check box's text fits without the box", width <= client, True)
width, client, height, line, zero = measures[103]
label = one("DIALOG:100", "clipped", "103")
expect("the label is one line high", height < 2 * line, True)
expect("the label wraps: its height in two lines", label["needs"], 2 * line)
expect("the label's room", label["has"], height)
overlap = one("DIALOG:100", "overlap", "103")
expect("the label grows into the edit", "control 104" in overlap["detail"], True)
mnemonic = [f for f in findings("MENU:200", "0407") if f["kind"] == "mnemonic"]
expect("menu items with one mnemonic", [(f["control"], f["shown"]) for f in mnemonic],
       [("203", "&Datei schlie\u00dfen"), ("204", "&Druckersprache/&Language")])
untranslated = [f["control"] for f in findings("DIALOG:100", "0407") if f["kind"] == "untranslated"]
expect("untranslated texts", untranslated, ["1"])
for resource in ("DIALOG:100", "MENU:200", "DIALOG:300", "DIALOG:400"):
    expect(f"{resource} findings in English", findings(resource, "source"), [])
custom = [(f["kind"], f["control"]) for f in findings("DIALOG:300", "0407")]
expect("the caption too long, the stand-in of the unknown class untranslated", custom,
       [("clipped", "caption"), ("untranslated", "301")])
expect("the property page's findings", findings("DIALOG:400", "0407"), [])
for p in pictures:
    expect(f"{p['resource']} {p['language']} picture made", p["error"], "")
sys.exit(0 if ok else 1)
PY
grep -q 'class="box clipped"' out/index.html || fail "index.html outlines no clipped text"

# What MarkProcessedTexts shows: every text set ends in "$$".
run 1 "" preview fixture.exe --messages de.vr -o marked --mark-processed --strict
grep -q '"shown": "&Speichern unter\$\$"' marked/findings.json || fail "--mark-processed: no \"&Speichern unter\$\$\""

# English against itself: nothing to find, and --strict exits 0.
run 0 "4 pictures, 0 findings" preview fixture.exe --messages de.vr --lang 0409 -o english --strict
run 0 "4 pictures, 0 findings" preview fixture.exe --resource-languages -o own --strict

# An enciphered message file, with and without its pass phrase.
echo "Fixture phrase" >phrase.txt
run 0 "" build -o enciphered.vr --pass-phrase-file phrase.txt "$data/de.po"
run 1 "8 pictures" preview fixture.exe --messages enciphered.vr --pass-phrase-file phrase.txt -o enciphered --strict
run 1 "enciphered.vr: error: the library would load no language" preview fixture.exe --messages enciphered.vr -o plain

# Broken input: a module cut short, an output folder that is a file; nothing is half-written.
head -c 700 fixture.exe >broken.exe
run 1 "broken.exe: error: " preview --resource-languages -o broken broken.exe
[[ ! -e broken ]] || fail "a folder was made for a module that cannot be read"
touch afile
run 1 "afile: error: cannot make the folder" preview --resource-languages -o afile fixture.exe

# The text checks of the same translation.
run 0 "ellipsis" check de.vr --source fixture.pot
has() { grep -Eq -- "$1" output.txt || { fail "no '$1' in:"; cat output.txt; }; }
has 'Ö&ffnen.*the ellipsis at the end is lost'
run 0 "" check de.vr --source fixture.pot --no-qa=ellipsis
! grep -q "ellipsis" output.txt || fail "--no-qa=ellipsis still warns of the ellipsis"
run 0 "the ellipsis at the end is lost" build --qa -o de2.vr "$data/de.po"
run 2 "no check" build --qa --no-qa=nonsense -o de2.vr "$data/de.po"
exit $((failures > 0))
