#!/usr/bin/env bash
# Sets up and runs every test: the catalogue core natively under AddressSanitizer and
# UndefinedBehaviorSanitizer (with short fuzzing runs), then the DLL's tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=${VR_JOBS:-$(nproc)}

cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build build/native -j "$jobs"
(cd build/native && ctest --output-on-failure -j "$jobs")

cmake -S . -B build/win32 -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-i686.cmake" >/dev/null
cmake --build build/win32 -j "$jobs"
source scripts/wine-env.sh
# Wine's background processes start with the first program of a prefix and inherit its output;
# starting them here, with their output going nowhere, keeps CTest from waiting on them.
cd build/win32 && xvfb-run -a -s "-screen 0 1280x1024x24" bash -c \
  'wine cmd /c exit </dev/null >/dev/null 2>&1; ctest --output-on-failure -j "$1"' _ "$jobs"
