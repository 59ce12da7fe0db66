#!/usr/bin/env bash
# Remakes docs/screenshots under a virtual X display.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELDAR_BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" --target veldar-screenshots
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
cd "$root"
xvfb-run -a -s "-screen 0 1920x1080x24" "$build/tools/veldar-screenshots" docs/screenshots
