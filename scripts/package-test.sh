#!/usr/bin/env bash
# Builds the Debian package, installs it on this machine with apt-get, checks the installed
# programs, man pages, desktop entry, metainfo and completion from their installed paths, and
# removes the package again. Needs root or sudo (CI runs as root).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

fail() { echo "package-test: $*" >&2; exit 1; }

if dpkg-query -W -f='${Status}' veldar 2>/dev/null | grep -q "install ok installed"; then
  fail "a veldar package is installed already; remove it first"
fi
deb="$("$root/scripts/package.sh" | tail -n 1)"
version="$(dpkg-deb -f "$deb" Version)"
[ "$(basename "$deb")" = "veldar_${version}_$(dpkg --print-architecture).deb" ] || fail "unexpected name $deb"
dpkg-deb -f "$deb" Depends | grep -q "libqt6core6" || fail "shlibdeps found no Qt dependency"

$sudo apt-get install -y -qq "$deb" >/dev/null
trap '$sudo apt-get purge -y -qq veldar >/dev/null' EXIT

for program in veldar veldarctl veldar-sim; do
  [ "$(command -v "$program")" = "/usr/bin/$program" ] || fail "$program is not in /usr/bin"
  [ "$("/usr/bin/$program" --version)" = "$program $version" ] || fail "$program --version"
  man -w "$program" | grep -q "^/usr/share/man/man1/$program.1" || fail "no man page of $program"
done
/usr/bin/veldar-sim --help | grep -q "virtual VELDAR12" || fail "veldar-sim --help"
desktop-file-validate /usr/share/applications/org.veldar.Console.desktop
appstreamcli validate --no-net /usr/share/metainfo/org.veldar.Console.metainfo.xml >/dev/null
for size in 16x16 32x32 48x48 256x256; do
  [ -f "/usr/share/icons/hicolor/$size/apps/veldar.png" ] || fail "no $size icon"
done
[ -f /usr/share/icons/hicolor/scalable/apps/veldar.svg ] || fail "no scalable icon"
# Completion of a field path, from the installed script and program.
completed="$(bash -c 'source /usr/share/bash-completion/completions/veldarctl
  COMP_WORDS=(veldarctl --device 127.0.0.1 get inputs.2.vol); COMP_CWORD=4; _veldarctl
  printf "%s\n" "${COMPREPLY[@]}"')"
[ "$completed" = "inputs.2.volume" ] || fail "completion gave: $completed"
echo "package-test: $(basename "$deb") installs, runs and removes cleanly"
