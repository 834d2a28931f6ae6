#!/usr/bin/env bash
# Sets up and runs every test: the catalogue core natively under AddressSanitizer and
# UndefinedBehaviorSanitizer (with short fuzzing runs), then the DLL's tests under Wine, once for
# each architecture: build/win32 (x86) in a fresh 32-bit prefix, build/win64 (x64) in a fresh
# 64-bit one. Every Win32 test is built and run in both; a summary of both ends the output.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=${VR_JOBS:-$(nproc)}

cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build build/native -j "$jobs"
(cd build/native && ctest --output-on-failure -j "$jobs")

# build/<dir> for the toolchain of an architecture; Wine's prefix of the same width.
declare -A toolchain=([win32]=mingw-i686 [win64]=mingw-x86_64)
for dir in win32 win64; do
  cmake -S . -B "build/$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/${toolchain[$dir]}.cmake" >/dev/null
  cmake --build "build/$dir" -j "$jobs"
done

# Wine's background processes start with the first program of a prefix and inherit its output;
# starting them here, with their output going nowhere, keeps CTest from waiting on them. A test
# that hangs fails after 5 minutes (the slowest takes seconds) rather than holding up the run.
#
# The tests of an architecture are dealt to three prefixes, each running every third test with
# its own wineserver (one process that serves every program of its prefix in turn) and its own
# display. Xvfb picks a free display itself (-displayfd), so runs beside each other never race
# for one.
#
# Wine 8's wineserver crashes (SIGSEGV) when a program asks for the system's handle list (taskmgr
# does every second) while a process of the prefix is being started; every program of that
# server then waits for ever. Only taskmgr's own test runs it, in a fresh prefix of its own
# (tests/run/own_prefix.sh) with nothing else starting a process there. The server is started with core
# dumps on, so that a crash is named in the log (and its core kept in build/<dir>) rather than
# seen as tests that time out together; a run with one fails.
shards=3
per_shard=$(( jobs / shards > 0 ? jobs / shards : 1 ))
run_shard() {
  local dir=$1 shard=$2
  (
    export WINEARCH=$dir
    source scripts/wine-env.sh
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$VR_WINE_ROOT/display" >/dev/null 2>&1 &
    local xvfb=$! status=0
    rm -f "build/$dir/wineserver-core-$shard"
    for _ in $(seq 100); do [ -s "$VR_WINE_ROOT/display" ] && break; sleep 0.1; done
    export DISPLAY=:$(cat "$VR_WINE_ROOT/display")
    (ulimit -c unlimited 2>/dev/null || true; "$VR_WINE" cmd /c exit) </dev/null >/dev/null 2>&1
    (cd "build/$dir" && ctest --output-on-failure --timeout 300 -I "$shard,,$shards" -j "$per_shard") || status=1
    if ! vr_wine_server_crashes; then
      status=1
      cp "$TMPDIR"/wine-*/server-*/core* "build/$dir/wineserver-core-$shard" 2>/dev/null || true
    fi
    wineserver -k >/dev/null 2>&1 || true
    kill "$xvfb" 2>/dev/null || true
    exit "$status"
  ) >"build/$dir/ctest-$shard.log" 2>&1
}

run_ctest() {
  local dir=$1 status=0 pids=()
  for shard in $(seq 1 "$shards"); do
    run_shard "$dir" "$shard" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do
    wait "$pid" || status=1
  done
  cat "build/$dir"/ctest-[0-9]*.log | tee "build/$dir/ctest.log"
  return "$status"
}

failed=0
for dir in win32 win64; do
  run_ctest "$dir" || failed=1
done
echo
echo "== Win32 tests of both architectures, by prefix"
for dir in win32 win64; do
  for shard in $(seq 1 "$shards"); do
    printf '%s, prefix %s: %s\n' "$dir" "$shard" \
      "$(grep -E 'tests passed|tests failed' "build/$dir/ctest-$shard.log" | tail -1)"
  done
done
exit "$failed"
