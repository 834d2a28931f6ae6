# Sourced by the scripts: a fresh private Wine prefix for this run, Wine's own messages off.
# Callers run their commands inside xvfb-run, since Wine creates no window without a display.
export WINEDEBUG=-all
export WINEARCH=win32
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ -z "${VR_KEEP_WINEPREFIX:-}" ] || [ -z "${WINEPREFIX:-}" ]; then
  WINEPREFIX=$(mktemp -d /tmp/vr-wineprefix.XXXXXX)
  export WINEPREFIX
  trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$WINEPREFIX"' EXIT
fi
wineboot -i >/dev/null 2>&1
wineserver -w
