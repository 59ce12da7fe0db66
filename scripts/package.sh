#!/usr/bin/env bash
# Builds the Debian package veldar_<version>_<arch>.deb in build/ (or $VELDAR_BUILD_DIR) and
# prints its path on the last line.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELDAR_BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh"
# A configured build looks again for tools installed since (help2man for the man pages).
[ -f "$build/build.ninja" ] && cmake "$build" >/dev/null
# Only what the package holds; the install step builds nothing by itself.
"$root/scripts/build.sh" --target veldar veldarctl veldar-sim veldar_man_pages >&2
cd "$build"
rm -f veldar_*.deb
cpack -G DEB >&2
deb=(veldar_*.deb)
[ -f "${deb[0]}" ] || { echo "package.sh: cpack made no package" >&2; exit 1; }
echo "$build/${deb[0]}"
