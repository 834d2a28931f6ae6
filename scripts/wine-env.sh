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
# VR_WINE: the loader for the prefix's own programs (cmd, wineboot, explorer are 64-bit in a
# 64-bit prefix). Debian's `wine` is the 32-bit loader, which hands a 64-bit program to
# start.exe to be started as a second process (cmake/mingw.cmake says more); wine64 runs it.
VR_WINE=wine
if [ "$WINEARCH" = win64 ] && [ -x /usr/lib/wine/wine64 ]; then
  VR_WINE=/usr/lib/wine/wine64
fi
export VR_WINE
"$VR_WINE" wineboot -i >/dev/null 2>&1
wineserver -w
# Wine's own fonts (fonts-wine: Tahoma for dialogs, Marlett for the caption buttons) are not
# found where Debian installs them; in the prefix's font folder they are.
if [ -d /usr/share/wine/fonts ]; then
  cp -n /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
fi
