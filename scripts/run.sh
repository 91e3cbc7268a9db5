#!/usr/bin/env bash
# Sets up the machine, builds the program and starts it with the bundled catalogue.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
exec build/bin/juv
