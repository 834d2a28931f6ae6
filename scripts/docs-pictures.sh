#!/usr/bin/env bash
# Makes docs/preview-report.png, the picture of vrmsg preview's report in README.md: Wine's
# winecfg in its own German beside its English, rendered from index.html as a browser shows it.
# Needs a 32-bit Windows build in build/win32 (scripts/test.sh makes one).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --docs
work=$(mktemp -d /tmp/vr-docs.XXXXXX)
source scripts/wine-env.sh
xvfb-run -a wine build/win32/bin/vrmsg.exe preview --resource-languages --lang 0407 -o "$work/report" \
    /usr/lib/i386-linux-gnu/wine/i386-windows/winecfg.exe | tr -d '\r'
wkhtmltoimage --quiet --width 1100 --crop-h 640 --enable-local-file-access "$work/report/index.html" "$work/page.png"
convert "$work/page.png" -colors 64 -strip docs/preview-report.png
rm -rf "$work"
echo "docs/preview-report.png"
