#!/usr/bin/env bash
# Installs what building and testing vrRTLu needs on a Debian 12 machine.
# Quick when everything is already there: it asks dpkg first and calls apt only for what is missing.
set -euo pipefail

packages=(
  cmake ninja-build
  g++-mingw-w64-i686 binutils-mingw-w64-i686
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine32:i386 wine64 fonts-wine xvfb xauth
  doctest-dev
  clang-14 libclang-rt-14-dev llvm-14 lld-14
  imagemagick gettext
)
# scripts/docs-pictures.sh renders an HTML page into a picture; nothing else needs it.
[ "${1:-}" != --docs ] || packages+=(wkhtmltopdf)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
dpkg --print-foreign-architectures | grep -qx i386 || $SUDO dpkg --add-architecture i386
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
