#!/usr/bin/env bash
# The main job: sets up the machine, builds the library and its SDK for 32-bit (x86) and 64-bit
# (x64) hosts, puts the SDK with both in out/sdk, runs the probe host and the sample host of
# each architecture under Wine and Xvfb, and saves one screenshot of the sample per language of
# its message file in out/screenshots/: the main window after the switch, with a drop-down of
# its menu bar open, beside the Preferences dialog that stayed open. vrsample-N-Language.png
# are the 32-bit sample's, vrsample-x64-N-Language.png the 64-bit one's. Beside them, in
# out/preview/, vrmsg preview draws the sample's dialogs and menus in each language of its
# message file, the pseudo-translation among them, with what does not fit (index.html).
set -euo pipefail
cd "$(dirname "$0")/.."

out=$PWD/out

# Runs inside the virtual display, for each architecture: the probe, then the sample, which
# announces each language in ready-N.txt and waits for shot-N.txt before it switches to the next.
on_display() {
  shoot x86 ""
  shoot x64 "x64-"
  preview
  wineserver -w  # Wine's own processes end before the display does, quietly
}

shoot() {
  local arch=$1 prefix=$2 loader=wine
  [ "$arch" = x64 ] && loader=$VR_WINE  # the 64-bit loader for a 64-bit program
  echo "== vrprobe ($arch)"
  "$loader" "$out/sdk/bin/$arch/vrprobe.exe" | tr -d '\r'
  echo
  echo "== Field Notes ($arch), one screenshot per language"
  local handshake
  handshake=$(mktemp -d /tmp/vrsample-shots.XXXXXX)
  "$VR_WINE" explorer /desktop=FieldNotes,1000x700 "$out/sample/$arch/vrsample.exe" \
       --screenshot-each-language "$(winepath -w "$handshake")" &
  local sample=$! n=0
  while kill -0 "$sample" 2>/dev/null; do
    if [ -f "$handshake/ready-$n.txt" ]; then
      sleep 1  # let the dialog and the menu bar paint
      local name
      name=$(tr -dc 'A-Za-z0-9' < "$handshake/ready-$n.txt")
      import -window root -crop 1000x700+0+0 "$out/screenshots/vrsample-$prefix$n-$name.png"
      echo "$out/screenshots/vrsample-$prefix$n-$name.png"
      touch "$handshake/shot-$n.txt"
      n=$((n + 1))
    fi
    sleep 0.2
  done
  wait "$sample" || true
  rm -rf "$handshake"
  [ "$n" -gt 0 ] || { echo "the $arch sample announced no language" >&2; exit 1; }
}

# Findings are the point of the preview, not a failure of the main job.
preview() {
  echo "== vrmsg preview of Field Notes, every language of its message file"
  wine "$out/sdk/bin/vrmsg.exe" preview "$out/sample/x86/vrsample.exe" --messages "$out/sample/vrsample.vr" \
       -o "$out/preview" | tr -d '\r'
}

if [ "${1:-}" = --on-display ]; then
  on_display
  exit
fi

bash scripts/setup.sh
rm -rf "$out/sdk" "$out/sample" "$out/screenshots" "$out/preview"
mkdir -p "$out/sdk" "$out/screenshots"
# Each build makes the SDK half of its architecture; the halves overlay into one SDK.
for arch in x86:mingw-i686 x64:mingw-x86_64; do
  build=build/main-${arch%%:*}
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/${arch##*:}.cmake" >/dev/null
  cmake --build "$build" -j "${VR_JOBS:-$(nproc)}" --target sdk vrprobe vrsample
  cp -r "$build/sdk/." "$out/sdk/"
  mkdir -p "$out/sample/${arch%%:*}"
  cp "$build/bin/vrsample.exe" "$build/sdk/bin/${arch%%:*}/vrRTLu.dll" "$out/sample/${arch%%:*}/"
done
cp build/main-x86/samples/vrsample.vr "$out/sample/"
echo "SDK: $out/sdk"

# A 64-bit prefix runs the programs of both architectures.
export WINEARCH=win64
source scripts/wine-env.sh
xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --on-display
echo "Screenshots: $out/screenshots/"
echo "Preview: $out/preview/index.html"
