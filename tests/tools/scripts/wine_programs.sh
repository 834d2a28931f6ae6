#!/usr/bin/env bash
# Every program of Wine's (32-bit) through extract, pseudo and build: the template of each is
# taken, its pseudo-translation keeps every printf conversion and FormatMessage insert whole, so
# that build refuses none of it for its formats. The only errors build may give are texts that
# meet in one key, which the library cannot tell apart and extract has warned of already (some
# programs hold Devanagari and Oriya texts whose low bytes agree). Each check prints what it got.
#   wine_programs.sh WORK_DIR VRMSG...
set -uo pipefail
work=$1
shift
vrmsg=("$@")
source "$(dirname "$0")/run_checks.sh" "$work"
programs=0 built=0

for exe in /usr/lib/i386-linux-gnu/wine/i386-windows/*.exe; do
    name=$(basename "$exe" .exe)
    "${vrmsg[@]}" extract -o "$name.pot" "$exe" >/dev/null 2>"$name.extract" ||
        { fail "extract $name: $(grep error "$name.extract" | head -2)"; continue; }
    grep -q '^msgid "[^"]' "$name.pot" || continue
    programs=$((programs + 1))
    "${vrmsg[@]}" pseudo -o "$name.po" "$name.pot" >/dev/null 2>&1 || { fail "pseudo $name"; continue; }
    "${vrmsg[@]}" build -o "$name.vr" "$name.po" >/dev/null 2>"$name.build" && { built=$((built + 1)); continue; }
    other=$(grep ': error: ' "$name.build" | grep -v 'have one key (length and CRC-32)' | head -3)
    [[ -z $other ]] || fail "build $name: $other"
    grep -q 'have one key' "$name.extract" || fail "build $name: keys meet that extract did not warn of"
done
(( programs >= 30 )) || fail "only $programs programs of Wine's with texts"
echo "$programs programs: $built built, the rest refused only for texts that meet in one key"
echo "$failures failures"
(( failures == 0 ))
