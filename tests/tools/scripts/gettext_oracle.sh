#!/usr/bin/env bash
# GNU gettext as the oracle of the PO reader and writer. For every PO file of a corpus:
#  - msgfmt --check and our checks accept or reject it alike, but for the entries we refuse where
#    msgfmt takes them: translations that could crash a Windows program ("can crash the program")
#    and positional conversions, which its C run-time prints as they stand; those are counted,
#    each shown, and the file is compared as an accepted one;
#  - when accepted, the entries our reader takes are the ones msgfmt puts into a .mo file,
#    with the same texts (the .mo file read back through msgunfmt);
#  - our writer's copy of it passes msgfmt --check and lists the same, and so does a template
#    of its texts under the header our writer gives templates.
# The corpus: PO files of this machine's packages (msgunfmt of .mo files under
# /usr/share/locale), files made from their templates with msginit, msgmerge and msgcat, and
# hand-written hard cases, one per fault, in data/oracle.
#   gettext_oracle.sh PO_LISTING DATA_DIR WORK_DIR
set -uo pipefail
listing=$1 data=$2 work=$3
rm -rf "$work" && mkdir -p "$work/real" "$work/made"
failures=0 files=0 crashing=0 positional=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A file that msgfmt takes, then misreads, is not compared: its lines end with CR alone.
departs() { [[ $(basename "$1") == cr_only.po ]]; }
# A .mo file ends a text at its first zero byte, so msgunfmt cannot show what msgfmt read.
unlisted() { [[ $(basename "$1") == embedded_nul.po ]]; }

# Whether every error of ours is one msgfmt does not make on purpose; counts them.
departures_only() {
    local findings=$1 errors crash pos
    errors=$(grep -c ': error: ' "$findings")
    crash=$(grep ': error: ' "$findings" | grep -c 'can crash the program')
    pos=$(grep ': error: ' "$findings" | grep -c 'numbers its conversions')
    (( errors > 0 && errors == crash + pos )) || return 1
    crashing=$((crashing + crash)) positional=$((positional + pos))
    grep ': error: ' "$findings" | grep 'can crash the program' | sed 's/^/departure: /' || true
}

compare() {
    local po=$1 name
    name=$(basename "$po" .po)
    files=$((files + 1))
    msgfmt --check -o "$work/$name.mo" "$po" 2>/dev/null; local theirs=$?
    "$listing" --check "$po" >/dev/null 2>"$work/$name.findings"; local ours=$?
    if departs "$po"; then
        [[ $ours != 0 ]] || fail "$po: CR-only line ends were taken"
        return
    fi
    if [[ $theirs == 0 && $ours == 1 ]] && departures_only "$work/$name.findings"; then ours=0; fi
    [[ $theirs == "$ours" ]] || { fail "$po: msgfmt --check gives $theirs, ours $ours"; head -3 "$work/$name.findings"; }
    [[ $theirs == 0 && $ours == 0 ]] || return
    msgunfmt "$work/$name.mo" -o "$work/$name.unfmt.po" 2>/dev/null
    "$listing" "$po" >"$work/$name.ours" 2>&1
    cp "$work/$name.ours" "$work/$name.listing"
    "$listing" "$work/$name.unfmt.po" >"$work/$name.theirs" 2>&1
    # Of a file without translations, msgunfmt shows not even the header.
    if [[ ! -s "$work/$name.unfmt.po" ]] && (( $(grep -c '^msgid' "$work/$name.ours") == 1 )) &&
       grep -q '^msgid ""$' "$work/$name.ours"; then
        : >"$work/$name.ours"
    fi
    unlisted "$po" ||
    cmp -s "$work/$name.ours" "$work/$name.theirs" ||
        { fail "$po: entries differ from msgfmt's"; diff "$work/$name.ours" "$work/$name.theirs" | head -6; }
    "$listing" --rewrite "$po" >"$work/$name.rewritten.po"
    msgfmt --check -o /dev/null "$work/$name.rewritten.po" 2>"$work/$name.rewrite.err" ||
        { fail "$po: our rewrite fails msgfmt --check"; head -3 "$work/$name.rewrite.err"; }
    "$listing" "$work/$name.rewritten.po" | cmp -s - "$work/$name.listing" || fail "$po: our rewrite lists differently"
    "$listing" --template "$po" >"$work/$name.pot"
    msgfmt --check -o /dev/null "$work/$name.pot" 2>"$work/$name.pot.err" ||
        { fail "$po: our template of it fails msgfmt --check"; head -3 "$work/$name.pot.err"; }
}

# Real PO files: every 40th .mo file of the machine, in a fixed order, as UTF-8.
mapfile -t mos < <(find /usr/share/locale -name '*.mo' 2>/dev/null | LC_ALL=C sort | awk 'NR % 40 == 1')
(( ${#mos[@]} > 0 )) || { echo "no .mo files under /usr/share/locale"; exit 1; }
for mo in "${mos[@]}"; do
    name=$(echo "${mo#/usr/share/locale/}" | tr '/' '_')
    po="$work/real/${name%.mo}.po"
    msgunfmt "$mo" -o "$po.raw" 2>/dev/null || continue
    [[ -s "$po.raw" ]] || continue
    msgconv --to-code=UTF-8 "$po.raw" -o "$po" 2>/dev/null || continue
    compare "$po"
done

# Files made by gettext's own tools from real templates: msginit (untranslated, with
# Plural-Forms), msgmerge (the translation onto its template) and msgcat of two languages
# (conflicting translations marked fuzzy).
made=0
for domain in glib20 coreutils tar gettext-tools bash grep apt dpkg; do
    de=/usr/share/locale/de/LC_MESSAGES/$domain.mo fr=/usr/share/locale/fr/LC_MESSAGES/$domain.mo
    [[ -f $de && -f $fr ]] || continue
    m="$work/made/$domain"
    msgunfmt "$de" -o "$m.de.po" 2>/dev/null && msgunfmt "$fr" -o "$m.fr.po" 2>/dev/null || continue
    msgfilter --keep-header -i "$m.de.po" -o "$m.pot" sed -e d 2>/dev/null || continue
    msginit --no-translator -l fr_FR.UTF-8 -i "$m.pot" -o "$m-msginit.po" 2>/dev/null && compare "$m-msginit.po"
    msgmerge -q "$m.de.po" "$m.pot" -o "$m-msgmerge.po" 2>/dev/null && compare "$m-msgmerge.po"
    msgcat "$m.de.po" "$m.fr.po" -o "$m-msgcat.po" 2>/dev/null && compare "$m-msgcat.po"
    made=$((made + 1))
    (( made < 3 )) || break
done
(( made > 0 )) || fail "no domain with German and French .mo files to make PO files from"

for po in "$data"/oracle/*.po; do
    compare "$po"
done

echo "$files PO files compared with msgfmt, $failures failures; refused where msgfmt takes them:" \
     "$crashing translations that could crash the program, $positional with positional conversions"
(( failures == 0 ))
