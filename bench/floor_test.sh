#!/usr/bin/env bash
# The floor repeats a recorded session exactly: for sessions of each program (one of them long
# enough that the program's buffer fills up between two reads), the floor and the anchor write
# the program's screen byte for byte (cmp, stdout into a file and into a pipe) with the very
# read, write and lseek calls on stdin and stdout that the program made (strace).
#
#   bench/floor_test.sh FLOOR MWSTAGE HFSTAGE MWMULT
#
# Status 77 (skipped) when strace is not installed.
set -euo pipefail
export LC_ALL=C
command -v strace > /dev/null || { echo "strace is not installed" >&2; exit 77; }
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
floor=$1
declare -A program_of=([mwstage]=$2 [hfstage]=$3 [mwmult]=$4)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%s\n' 4E8 10 1 11 1 1 5 > "$work/mwstage-typical.txt"
awk 'BEGIN {
  print 4E8; print 10; print 1; print 11
  for (i = 0; i < 300; i++) {
    if (i % 3 == 1) { print 3; print 380000000 + i * 100000; print 10; print 4 }
    if (i % 3 == 2) { print 4; print 26 + i % 3; print 0 }
    print 1; print 1
  }
  print 5 }' > "$work/mwstage-long.txt"
printf '%s\n' 2.8E7 40 90 1 1 1 1 1 1 5 > "$work/hfstage-typical.txt"
printf '\n\n' > "$work/mwmult-typical.txt"
mkdir "$work/doubler"
cat > "$work/doubler/INPUTP.PAR" <<'END'
&PARAMETERS
 PN=4, U0=28, FV=2E9, N=2, Q=60,
 H=40, U=0.7, SG=0.8, FG=4E9,
 C1=8E-12, C2=60E-12, RB=1.5, RA=0.2, RK=2,
 L1=1E-9, L2=1E-9, L3=0.3E-9,
 IR=2.5, T=60 /
END

failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }
for name in mwstage-typical mwstage-long hfstage-typical mwmult-typical; do
  program=${name%%-*}
  folder=$work
  prompt='? '
  options=()
  anchor=(--anchor 7)
  if [[ $program == mwmult ]]; then
    folder=$work/doubler
    prompt=$'or a DOS command.\n'
    options=(--exact)
  fi
  [[ $program == hfstage ]] && anchor=(--anchor 16)
  (cd "$folder" && "$here/calls.sh" "$work/$name.txt" "$work/$name.screen" \
     "${program_of[$program]}") > "$work/$name.calls"
  "$floor" --prepare "$prompt" "$work/$name.screen" "$work/$name.txt" "$work/$name.calls" \
    "$work/$name.script" > /dev/null
  if [[ $name == mwstage-long ]] && ! awk '$1 == "write" && $4 >= 65536 { found = 1 }
                                         END { exit !found }' "$work/$name.calls"; then
    fail "$name: the program's buffer never filled up, so the session tests too little"
  fi
  for mode in floor anchor; do
    command=("$floor" "${options[@]}")
    [[ $mode == anchor ]] && command+=("${anchor[@]}")
    command+=("$work/$name.script")
    "$here/calls.sh" "$work/$name.txt" "$work/$name.out" "${command[@]}" > "$work/$name.$mode"
    cmp -s "$work/$name.$mode" "$work/$name.calls" ||
      fail "$name: the $mode's calls differ: $(diff "$work/$name.calls" "$work/$name.$mode" |
                                                head -3 | tr '\n' ' ')"
    cmp -s "$work/$name.out" "$work/$name.screen" || fail "$name: the $mode's file is not the screen"
    "${command[@]}" < "$work/$name.txt" | cmp -s - "$work/$name.screen" ||
      fail "$name: the $mode's pipe is not the screen"
  done
done
[[ $failures == 0 ]] && echo "the floor and the anchor repeat all 4 sessions exactly"
exit $(( failures > 0 ))
