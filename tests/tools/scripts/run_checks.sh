# Sourced by the scripts that test vrmsg through its command line: a fresh work folder, and
# run(), which runs vrmsg (the array vrmsg, maybe "wine vrmsg.exe") and checks what it did.
#   source run_checks.sh WORK_DIR
rm -rf "$1" && mkdir -p "$1"
cd "$1" || exit 1
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run STATUS PATTERN ARGS...: vrmsg ARGS exits with STATUS and prints PATTERN (grep -E) on stdout or stderr.
run() {
    local want=$1 pattern=$2
    shift 2
    "${vrmsg[@]}" "$@" >out.txt 2>&1 </dev/null
    local got=$?
    tr -d '\r' <out.txt >output.txt
    [[ $got == "$want" ]] || { fail "vrmsg $* exited $got, expected $want"; cat output.txt; return; }
    [[ -z $pattern ]] || grep -Eq -- "$pattern" output.txt || { fail "vrmsg $*: no '$pattern' in:"; cat output.txt; }
}
