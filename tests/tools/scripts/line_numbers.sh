#!/usr/bin/env bash
# The lines the library numbers and those vrmsg check numbers are one and the same, for LF,
# CRLF and CR line ends, with and without a byte-order mark: a host under Wine writes the
# library's debug lines (seen through WINEDEBUG=warn+seh, as the host guide says) and vrmsg check
# reads the same file. Each file holds records on lines 1 and 6 that the library must translate
# (the first behind the byte-order mark, when there is one), on line 3 a record whose language
# field is not ASCII (the reader converts such a line on its own), and lines that look like
# records but are none on lines 4 and 7.
#   line_numbers.sh WORK_DIR EMULATOR VRMSG_EXE CHAIN_HOST_EXE
set -uo pipefail
work=$1 emulator=$2 vrmsg=$3 host=$4
rm -rf "$work" && mkdir -p "$work" && cd "$work"
failures=0
printf '0407\tabc\tABC\n0407\tdef\tDEF\n' >expectations.txt

lines=('#define U0407_003352441C2 "ABC"' '// a comment' '#define U04é7_0030CC4E161 "x"'
       '#define U0407_003352441C2 "ABC" ' '' '#define U0407_0030CC4E161 "DEF"' '#define U0407_0000 "short key"')
file_with() {  # LINE_END BOM
    local end=$1 bom=$2 line
    printf '%b' "$bom"
    for line in "${lines[@]}"; do printf '%s%b' "$line" "$end"; done
}

check_case() {
    local name=$1 end=$2 bom=$3
    file_with "$end" "$bom" >"$name.vr"
    local library checked count
    library=$(WINEDEBUG=-all,warn+seh "$emulator" "$host" "$name.vr" - expectations.txt 2>&1 >"$name.host.txt" |
              tr -d '\r' | grep 'seh:OutputDebugStringA "vrRTLu: message file' |
              sed -n 's/.*; \([0-9]*\) lines\{0,1\} that looks\{0,1\} like records passed over, the first at line \([0-9]*\).*/\1 \2/p')
    [[ ${PIPESTATUS[0]} == 0 ]] || { echo "FAIL: $name: the host's checks:"; cat "$name.host.txt"; failures=$((failures + 1)); }
    "$emulator" "$vrmsg" check "$name.vr" | tr -d '\r' >"$name.check.txt"
    checked=$(sed -n "s/^$name.vr:\([0-9]*\): passed over: .*/\1/p" "$name.check.txt" | tr '\n' ' ')
    count=$(wc -w <<<"$checked")
    local got="library: $library; check: $checked" expected="library: 2 4; check: 4 7 "
    if [[ $got == "$expected" && $library == "$count ${checked%% *}" ]]; then
        echo "ok: $name: $got"
    else
        echo "FAIL: $name: got \"$got\", expected \"$expected\""; cat "$name.check.txt"; failures=$((failures + 1))
    fi
    if [[ -n $bom ]] && ! grep -q "byte-order mark" "$name.check.txt"; then
        echo "FAIL: $name: check does not say it saw the byte-order mark"; failures=$((failures + 1))
    fi
}

check_case lf '\n' ''
check_case crlf '\r\n' ''
check_case cr '\r' ''
check_case bom_lf '\n' '\xEF\xBB\xBF'
check_case bom_crlf '\r\n' '\xEF\xBB\xBF'
check_case bom_cr '\r' '\xEF\xBB\xBF'
echo "$failures failures"
(( failures == 0 ))
