#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the console on its built-in virtual
# mixer. Extra arguments go to the console (for example --lang zh).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELDAR_BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
exec "$build/src/ui/veldar" --demo "$@"
