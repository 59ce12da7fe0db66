#!/usr/bin/env bash
# Installs every Debian 12 package the project builds, tests and runs with.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev clang-format
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-tools-dev qt6-tools-dev-tools
  qt6-l10n-tools linguist-qt6 qt6-translations-l10n libgl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev libsqlite3-dev
  xvfb xauth fonts-wqy-microhei imagemagick mdbtools mdbtools-dev pkg-config
  dpkg-dev file help2man desktop-file-utils appstream man-db
  qt6-websockets-dev libqrencode-dev chromium python3-websockets
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
