#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the main program.
# Until the console's front ends exist, the main program is the virtual mixer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELDAR_BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
exec "$build/sim/veldar-sim" --verbose "$@"
