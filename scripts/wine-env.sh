# Sourced by the scripts: a fresh private Wine prefix for this run, removed when the shell
# exits, and Wine's own messages off. To reuse a prefix across runs instead (quicker while
# developing), set both WINEPREFIX and VR_KEEP_WINEPREFIX=1.
# Callers run their commands inside xvfb-run, since Wine creates no window without a display.
# WINEARCH=win64 before sourcing gives a 64-bit prefix, which runs 64-bit and 32-bit programs;
# the default is a 32-bit one.
export WINEDEBUG=-all
export WINEARCH=${WINEARCH:-win32}
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ -z "${VR_KEEP_WINEPREFIX:-}" ] || [ -z "${WINEPREFIX:-}" ]; then
  WINEPREFIX=$(mktemp -d /tmp/vr-wineprefix.XXXXXX)
  export WINEPREFIX
  trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$WINEPREFIX"' EXIT
fi
wineboot -i >/dev/null 2>&1
wineserver -w
# Wine's own fonts (fonts-wine: Tahoma for dialogs, Marlett for the caption buttons) are not
# found where Debian installs them; in the prefix's font folder they are.
if [ -d /usr/share/wine/fonts ]; then
  cp -n /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
fi
