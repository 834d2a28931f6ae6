#!/usr/bin/env bash
# vrmsg preview over Wine's own programs of both widths (a tool of either width reads both as
# data), in the programs' own resource languages: it finishes without a crash, makes a picture
# of every dialog and menu in every language, and writes the report.
#   preview_wine_programs.sh WORK_DIR 32|64 VRMSG...   (VRMSG may be "wine vrmsg.exe")
set -uo pipefail
work=$1 width=$2
shift 2
vrmsg=("$@")
source "$(dirname "$0")/../scripts/run_checks.sh" "$work"
declare -A folder=([32]=/usr/lib/i386-linux-gnu/wine/i386-windows [64]=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows)
for dir in "${folder[$width]}"; do
    for program in notepad regedit winecfg wordpad; do
        [[ -f $dir/$program.exe ]] || { fail "$dir/$program.exe is missing"; continue; }
        out=$program-$width
        run 0 "pictures, [0-9]+ findings?" preview --resource-languages -o "$out" "$dir/$program.exe"
        cp output.txt "$out.txt"
        python3 - "$out/findings.json" <<'PY' || fail "$out: the report is not what it should be"
import json, os, sys
pictures = json.load(open(sys.argv[1]))["pictures"]
broken = [p for p in pictures if p["error"] or not os.path.getsize(os.path.join(os.path.dirname(sys.argv[1]), p["file"]))]
for p in broken:
    print(f"FAIL {p['resource']} {p['language']}: {p['error']}")
languages = {p["language"] for p in pictures}
print(f"{sys.argv[1]}: {len(pictures)} pictures in {len(languages)} languages, {len(broken)} not made")
sys.exit(1 if broken or len(languages) < 10 or not pictures else 0)
PY
        [[ -s $out/index.html ]] || fail "$out/index.html was not written"
    done
done
exit $((failures > 0))
