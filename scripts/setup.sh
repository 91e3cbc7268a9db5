#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks and builds the program into build/.
# Usage: [BUILD_DIR=folder] [BUILD_TYPE=type] [BUILD_TARGETS="target ..."] scripts/setup.sh
#        [extra cmake arguments]
# BUILD_TARGETS builds only those targets (and what they need) instead of everything.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-charts-dev libqt6sql6-sqlite libqt6sql6-psql libpq-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev nlohmann-json3-dev
  fonts-liberation fonts-wqy-zenhei
  xvfb xauth poppler-utils sqlite3 locales postgresql
  clang libfuzzer-14-dev libclang-rt-14-dev
  lintian xdotool
  weasyprint fontconfig
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# The tests read and write numbers under a German locale (comma as decimal separator).
if ! locale -a 2>/dev/null | grep -ix 'de_DE.utf8' >/dev/null; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

BUILD_DIR="${BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "$@"
read -r -a targets <<<"${BUILD_TARGETS:-}"
cmake --build "$BUILD_DIR" -j"$(nproc)" ${targets[@]:+--target "${targets[@]}"}
