#!/usr/bin/env bash
# The main job: sets up the machine, builds the library and its SDK, puts the SDK in out/sdk,
# runs the probe host and the sample host under Wine and Xvfb, and saves one screenshot of the
# sample per language of its message file in out/screenshots/: the main window after the switch,
# with a drop-down of its menu bar open, beside the Preferences dialog that stayed open.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/main
out=$PWD/out

# Runs inside the virtual display: the probe, then the sample, which announces each language
# in ready-N.txt and waits for shot-N.txt before it switches to the next one.
on_display() {
  echo "== vrprobe"
  wine "$out/sdk/bin/vrprobe.exe" | tr -d '\r'
  echo
  echo "== Field Notes, one screenshot per language"
  local handshake
  handshake=$(mktemp -d /tmp/vrsample-shots.XXXXXX)
  wine explorer /desktop=FieldNotes,1000x700 "$out/sample/vrsample.exe" \
       --screenshot-each-language "$(winepath -w "$handshake")" &
  local sample=$! n=0
  while kill -0 "$sample" 2>/dev/null; do
    if [ -f "$handshake/ready-$n.txt" ]; then
      sleep 1  # let the dialog and the menu bar paint
      local name
      name=$(tr -dc 'A-Za-z' < "$handshake/ready-$n.txt")
      import -window root -crop 1000x700+0+0 "$out/screenshots/vrsample-$n-$name.png"
      echo "$out/screenshots/vrsample-$n-$name.png"
      touch "$handshake/shot-$n.txt"
      n=$((n + 1))
    fi
    sleep 0.2
  done
  wait "$sample" || true
  rm -rf "$handshake"
  [ "$n" -gt 0 ] || { echo "the sample announced no language" >&2; exit 1; }
}

if [ "${1:-}" = --on-display ]; then
  on_display
  exit
fi

bash scripts/setup.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$build" -j "$(nproc)" --target sdk vrprobe vrsample

rm -rf "$out/sdk" "$out/sample" "$out/screenshots"
mkdir -p "$out/sample" "$out/screenshots"
cp -r "$build/sdk" "$out/sdk"
cp "$build/bin/vrsample.exe" "$out/sdk/bin/vrRTLu.dll" "$out/sample/"
echo "SDK: $out/sdk"

source scripts/wine-env.sh
xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --on-display
echo "Screenshots: $out/screenshots/"
