#!/bin/sh
# Runs a program with one kind of command line and checks what it answers:
#   help         --help: the usage on stdout (it names the program, both options and the
#                manual), nothing on stderr, status 0, stdin not read;
#   version      --version: "<program> (rfstage) VERSION, the build that speaks ENCODING",
#                nothing on stderr, status 0;
#   refused      a wrong option, a stray word, and --help with more after it: nothing on
#                stdout, one line on stderr naming the program, status 2;
#   full-stdout  --help and --version with stdout on /dev/full: one line on stderr, status 1.
# Usage: check-option.sh PROGRAM-BINARY help|version|refused|full-stdout VERSION ENCODING
set -u
[ $# -eq 4 ] || { echo "usage: $0 BINARY KIND VERSION ENCODING" >&2; exit 1; }
binary=$1 kind=$2 version=$3 encoding=$4
name=$(basename "$binary")
work=$(mktemp -d "${TMPDIR:-/tmp}/check-option.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failed=0

fail() {
  echo "$name $*" >&2
  failed=1
}

# run ARGUMENT...: runs the program in an empty folder with stdin a pipe that holds a line,
# so that a program that starts its dialogue instead of answering is seen by its output.
run() {
  echo 5 | "$binary" "$@" >out 2>err
  status=$?
}

lines() { wc -l <"$1" | tr -d ' '; }

case $kind in
  help)
    run --help
    [ $status -eq 0 ] || fail "--help: status $status, not 0"
    [ -s err ] && fail "--help wrote to stderr: $(cat err)"
    [ "$(head -n 1 out)" = "Usage: $name" ] || fail "--help: first line '$(head -n 1 out)'"
    for word in "--help" "--version" "man $name" "$encoding"; do
      grep -q -F -e "$word" out || fail "--help does not mention '$word'"
    done
    ;;
  version)
    run --version
    [ $status -eq 0 ] || fail "--version: status $status, not 0"
    [ -s err ] && fail "--version wrote to stderr: $(cat err)"
    expected="$name (rfstage) $version, the build that speaks $encoding"
    [ "$(cat out)" = "$expected" ] || fail "--version: '$(cat out)', not '$expected'"
    [ "$(lines out)" = 1 ] || fail "--version: $(lines out) lines"
    ;;
  refused)
    for arguments in "--frobnicate" "-h" "INPUTP.PAR" "--help --version" "--version x"; do
      # shellcheck disable=SC2086  # the words of a case are separate arguments
      run $arguments
      [ $status -eq 2 ] || fail "$arguments: status $status, not 2"
      [ -s out ] && fail "$arguments wrote to stdout: $(head -c 200 out)"
      [ "$(lines err)" = 1 ] || fail "$arguments: $(lines err) lines on stderr, not 1"
      grep -q "^$name: .*${arguments%% *}" err || fail "$arguments: stderr '$(cat err)'"
    done
    ;;
  full-stdout)
    for option in --help --version; do
      "$binary" $option </dev/null >/dev/full 2>err
      status=$?
      [ $status -eq 1 ] || fail "$option >/dev/full: status $status, not 1"
      [ "$(cat err)" = "$name: write error on standard output" ] ||
        fail "$option >/dev/full: stderr '$(cat err)'"
    done
    ;;
  *)
    echo "$0: unknown kind $kind" >&2
    exit 1
    ;;
esac
[ $failed -eq 0 ] && echo "$name: $kind as expected"
exit $failed
