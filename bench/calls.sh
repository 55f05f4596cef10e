#!/usr/bin/env bash
# Prints the read(2), write(2) and lseek(2) calls that a command makes on its stdin and stdout,
# one a line ("read 0 4096 21": the call, the descriptor, the count or offset asked for and the
# result), as strace records them:
#
#   bench/calls.sh INPUT OUTPUT COMMAND [ARGUMENTS...]
#
# stdin is the file INPUT, stdout the file OUTPUT (truncated first). Ends with status 77 when
# strace is not installed.
set -euo pipefail
command -v strace > /dev/null || { echo "calls.sh: strace is not installed" >&2; exit 77; }
# A build with AddressSanitizer keeps its checks but not the leak check, which cannot run under
# ptrace.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
input=$1 output=$2
shift 2
log=$(mktemp)
trap 'rm -f "$log"' EXIT
strace -qq -e trace=read,write,lseek -e signal=none -o "$log" "$@" < "$input" > "$output"
# read(0, "...", 4096) = 21: the call, its descriptor, the last argument and the result. The
# quoted bytes may hold anything, so the fields are taken from the two ends of the line.
awk '{
  call = $0; sub(/\(.*/, "", call)
  fd = $0; sub(/^[a-z0-9_]+\(/, "", fd); sub(/,.*/, "", fd)
  if (fd != "0" && fd != "1") next
  result = $0; sub(/.*= /, "", result); sub(/ .*/, "", result)
  last = $0; sub(/\) += [^)]*$/, "", last); sub(/.*, /, "", last)
  print call, fd, last, result
}' "$log"
