#!/bin/sh
# Checks need-debian-packages.sh, the script by which ./run and ./check get their Debian
# packages, against stand-ins for id, dpkg-query, apt-get and sudo: what it prints and its
# exit status for root and for another user, with and without sudo, when apt-get fails or
# works and when the package is already there.
# Usage: packaging/check-need-packages.sh
# Exit status: 0 every case is as it should be; 1 a case is not.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/check-common.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/check-need-packages.XXXXXX") || fail "cannot make a temporary folder"
trap 'rm -rf "$work"' EXIT
trap 'exit 1' HUP INT TERM
# The script runs from a copy, so that its build/apt.log lands in the temporary folder.
mkdir -p "$work/tree/packaging"
cp "$here/need-debian-packages.sh" "$work/tree/packaging/"

# stub NAME BODY: a command of the stand-ins' folder.
stub() {
  printf '#!/bin/sh\n%s\n' "$2" >"$work/bin/$1"
  chmod +x "$work/bin/$1"
}

# run_case UID INSTALLED(yes|no) APT(works|fails) SUDO(yes|no): runs the script for the
# package libexample-dev with only the stand-ins and the tools it needs on the PATH; leaves
# its stderr in $work/err and returns its exit status.
run_case() {
  rm -rf "$work/bin"
  mkdir "$work/bin"
  for tool in dirname mkdir; do
    ln -s "$(command -v "$tool")" "$work/bin/$tool"
  done
  stub id "echo $1"
  if [ "$2" = yes ]; then
    stub dpkg-query "printf 'ii '"
  else
    stub dpkg-query "printf 'un '"
  fi
  if [ "$3" = works ]; then stub apt-get "exit 0"; else stub apt-get "exit 100"; fi
  [ "$4" = yes ] && stub sudo "exit 0"
  PATH=$work/bin /bin/sh "$work/tree/packaging/need-debian-packages.sh" ./check libexample-dev \
    >"$work/out" 2>"$work/err"
  status=$?
  [ -s "$work/out" ] && fail "wrote to stdout: $(cat "$work/out")"
  return $status
}

# expect WHAT STATUS EXPECTED-STATUS LINE: the case ended with EXPECTED-STATUS and LINE (empty:
# nothing at all) is a whole line of its stderr.
expect() {
  [ "$2" -eq "$3" ] || fail "$1: status $2, not $3; stderr: $(cat "$work/err")"
  if [ -z "$4" ]; then
    [ -s "$work/err" ] && fail "$1: wrote $(cat "$work/err")"
  else
    grep -qxF -- "$4" "$work/err" || fail "$1: no line '$4' in: $(cat "$work/err")"
  fi
  return 0
}

run_case 0 no fails yes
expect "root, apt-get fails" $? 1 "  apt install libexample-dev"
grep -q sudo "$work/err" && fail "root is told to use sudo: $(cat "$work/err")"

run_case 1000 no fails yes
expect "a user with sudo" $? 1 "  sudo apt install libexample-dev"

run_case 1000 no fails no
expect "a user without sudo" $? 1 "  su -c 'apt install libexample-dev'"

run_case 0 no works no
expect "root, apt-get works" $? 0 "./check: installing libexample-dev"

run_case 1000 yes fails no
expect "already installed" $? 0 ""

echo "$0: every case is as it should be"
