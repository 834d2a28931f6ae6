#!/usr/bin/env bash
# A data-driven program through the whole workflow: vrrun --record sees the texts it reads from
# its data file and sets from code on a wizard, vrmsg pseudo-translates the recorded template and
# builds it, and vrrun runs the program again with that file: every text the program lists (read
# in-process through the Win32 API) must show its pseudo-translation. Each text that does not is
# listed with what it showed.
#   wizard.sh WORK_DIR EMULATOR VRRUN VRMSG TARGET DATA
set -uo pipefail
work=$1 emulator=$2 vrrun=$3 vrmsg_exe=$4 target=$5 data=$6
source "$(dirname "$0")/../tools/scripts/run_checks.sh" "$work"
vrmsg=("$emulator" "$vrmsg_exe")
windows() { echo "Z:${1//\//\\}"; }
cp "$data" texts.txt

# Wine now and then ends a program with status 0 before it ran (no output): such a run is made again.
program() {
  local output=$1
  shift
  for attempt in 1 2; do
    "$emulator" "$vrrun" "$@" "$(windows "$target")" "$(windows "$work/texts.txt")" >"$output" 2>"$output.err" </dev/null
    local status=$?
    [[ $status != 0 || -s $output ]] && return $status
  done
  return 1
}

program recorded.txt --record "$(windows "$work/seen.pot")" || { fail "the recording run failed:"; cat recorded.txt recorded.txt.err; }
run 0 "" pseudo -o pseudo.po seen.pot
run 0 "" build -o wizard.vr pseudo.po
program shown.txt --messages "$(windows "$work/wizard.vr")" --lang 0501 ||
  { fail "the translated run failed:"; cat shown.txt shown.txt.err; }

# The pseudo-translation of each recorded text, by GNU gettext: text<TAB>translation.
msgexec -i pseudo.po sh -c 'if [ -n "$MSGEXEC_MSGID" ]; then printf "%s\t%s\n" "$MSGEXEC_MSGID" "$(cat)"; fi' >expected.txt 2>msgexec.txt ||
  { fail "msgexec refuses the pseudo-translation:"; cat msgexec.txt; }
tr -d '\r' <shown.txt >shown.lf
tr -d '\r' <recorded.txt >recorded.lf
given=$(grep -c -v '^#' texts.txt | tr -d ' ')
[[ $(wc -l <shown.lf | tr -d ' ') == "$given" ]] || { fail "the program listed not each of its $given texts:"; cat shown.lf; }
# Recorded as given, then shown as its pseudo-translation.
awk -F'\t' 'NR == FNR { pseudo[$1] = $2; next }
            FILENAME ~ /recorded/ { if ($2 != $3) print "recorded run: " $1 " \"" $2 "\" shown as \"" $3 "\""; next }
            !($2 in pseudo) { print "not recorded: " $1 " \"" $2 "\" (shown as \"" $3 "\")"; next }
            $3 != pseudo[$2] { print "not translated: " $1 " \"" $2 "\" shown as \"" $3 "\", expected \"" pseudo[$2] "\"" }' \
    expected.txt recorded.lf shown.lf >missed.txt
[[ -s missed.txt ]] && { fail "texts not shown translated:"; cat missed.txt; }
echo "$given texts of the data file; $(wc -l <missed.txt | tr -d ' ') not shown translated"
exit $((failures > 0))
