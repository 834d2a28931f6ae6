#!/usr/bin/env bash
# The switch stress host for longer: 20,000 switches over a file of 10,000 messages in five
# languages (VR_STRESS_SWITCHES and VR_STRESS_MESSAGES change that). Run after a Win32 build.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/wine-env.sh
export VR_STRESS_SWITCHES=${VR_STRESS_SWITCHES:-20000} VR_STRESS_MESSAGES=${VR_STRESS_MESSAGES:-10000}
cd build/win32/bin
xvfb-run -a -s "-screen 0 1280x1024x24" wine ui_switch_stress_test_1.exe
