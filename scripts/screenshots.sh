#!/usr/bin/env bash
# Remakes docs/screenshots under a virtual X display: the main window, its panels and every
# processing editor, in English and Chinese. Extra arguments go to the tool, e.g.
# `scripts/screenshots.sh --size 1366x768` for the pictures of a small screen.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELDAR_BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" --target veldar-screenshots
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
cd "$root"
xvfb-run -a -s "-screen 0 1920x1080x24" "$build/tools/veldar-screenshots" docs/screenshots "$@"
