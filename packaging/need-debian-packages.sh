#!/bin/sh
# Makes sure that the named Debian packages are installed: as root it installs the missing
# ones with apt-get (without questions, without recommended extras); otherwise it stops with
# the one command to type (`sudo apt install ...`; as root, when apt-get fails, the same line
# without sudo).
# Usage: packaging/need-debian-packages.sh WHO PACKAGE...
#   WHO is the name the messages start with (./run, ./check).
# Exit status: 0 every package is there (or this is no Debian system, where the build finds
# out by itself); 1 a package is missing and could not be installed. apt-get's messages go
# to build/apt.log.
set -u
who=$1
shift
command -v dpkg-query >/dev/null 2>&1 || exit 0

missing=""
for package in "$@"; do
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null)
  [ "$status" = "ii " ] || missing="$missing $package"
done
missing=${missing# }
[ -z "$missing" ] && exit 0

# The one line to type: root types apt itself; another user through sudo, or su where there
# is no sudo.
if [ "$(id -u)" -eq 0 ]; then
  command_line="apt install $missing"
elif command -v sudo >/dev/null 2>&1; then
  command_line="sudo apt install $missing"
else
  command_line="su -c 'apt install $missing'"
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "$who: needs the Debian packages $missing; install them with:" >&2
  echo "  $command_line" >&2
  exit 1
fi

log=$(cd "$(dirname "$0")/.." && pwd)/build/apt.log
mkdir -p "$(dirname "$log")"
echo "$who: installing $missing" >&2
install() {
  # shellcheck disable=SC2086  # one word per package
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing \
    </dev/null >>"$log" 2>&1
}
# A fresh machine may have no package lists yet: fetch them once, then try again.
if ! install && ! { apt-get update </dev/null >>"$log" 2>&1 && install; }; then
  echo "$who: apt-get could not install $missing (no network?); its messages are in $log" >&2
  echo "$who: once it can, install them with:" >&2
  echo "  $command_line" >&2
  exit 1
fi
