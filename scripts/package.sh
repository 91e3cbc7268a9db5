#!/usr/bin/env bash
# Builds the Debian package juv-design_<version>_<arch>.deb into build/ (BUILD_DIR), after
# setting the machine up and building the program like scripts/setup.sh.
# Install it with:  sudo apt install ./build/juv-design_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${BUILD_DIR:-build}"
BUILD_DIR="$BUILD_DIR" scripts/setup.sh
rm -f "$BUILD_DIR"/juv-design_*.deb
(cd "$BUILD_DIR" && cpack -G DEB >/dev/null)
ls "$BUILD_DIR"/juv-design_*.deb
