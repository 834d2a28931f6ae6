# Sourced by the scripts: a fresh private Wine prefix for this run, removed when the shell
# exits, and Wine's own messages off. To reuse a prefix across runs instead (quicker while
# developing), set both WINEPREFIX and VR_KEEP_WINEPREFIX=1.
# Callers run their commands inside xvfb-run, since Wine creates no window without a display.
# WINEARCH=win64 before sourcing gives a 64-bit prefix, which runs 64-bit and 32-bit programs;
# the default is a 32-bit one.
export WINEDEBUG=-all
export WINEARCH=${WINEARCH:-win32}
export WINEDLLOVERRIDES="mscoree,mshtml="
#
# Debian's Wine 8 puts each wineserver's socket (and, with `ulimit -c unlimited`, its core) in a
# new folder $TMPDIR/wine-XXXXXX, named in the prefix's file `wineserver`. A private run gets its
# own TMPDIR beside the prefix, so those folders go with it.
if [ -z "${VR_KEEP_WINEPREFIX:-}" ] || [ -z "${WINEPREFIX:-}" ]; then
  VR_WINE_ROOT=$(mktemp -d /tmp/vr-wineprefix.XXXXXX)
  WINEPREFIX=$VR_WINE_ROOT/prefix
  TMPDIR=$VR_WINE_ROOT/tmp
  mkdir "$TMPDIR"
  export WINEPREFIX TMPDIR VR_WINE_ROOT
  trap 'wineserver -k >/dev/null 2>&1 || true; vr_wine_end_leftovers; rm -rf "$VR_WINE_ROOT"' EXIT
fi

# Programs of this prefix still running once its server is gone: a client of a server that died
# waits for its answer for ever (wineserver -k cannot reach them). Only this prefix's are ended.
vr_wine_end_leftovers() {
  local proc pids=()
  for proc in /proc/[0-9]*; do
    if tr '\0' '\n' 2>/dev/null <"$proc/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
      pids+=("${proc#/proc/}")
    fi
  done
  [ ${#pids[@]} -eq 0 ] || kill -KILL "${pids[@]}" 2>/dev/null || true
}

# Names the wineserver crashes of this prefix: a core in one of its server folders (there only
# when the server was started under `ulimit -c unlimited`). Prints them; fails when there are any.
vr_wine_server_crashes() {
  local core crashed=0
  for core in "${TMPDIR:-/tmp}"/wine-*/server-*/core*; do
    [ -f "$core" ] || continue
    echo "wineserver of $WINEPREFIX crashed: $core"
    crashed=1
  done
  return "$crashed"
}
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
