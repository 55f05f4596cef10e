#!/bin/sh
# Renders manual pages as man(1) does (preconv for their UTF-8 text, then groff with every
# warning on) and fails if the formatter says anything at all.
# Usage: packaging/check-man.sh PAGE...
# Exit status: 0 clean, 1 a page gave a warning or an error, 77 groff is missing (skipped).
if ! command -v groff >/dev/null 2>&1; then
  echo "$0: groff is not installed (Debian: apt install groff-base)" >&2
  [ -n "${CI:-}" ] && exit 1
  exit 77
fi
status=0
for page in "$@"; do
  messages=$(LC_ALL=C.UTF-8 groff -k -man -Tutf8 -ww -z "$page" 2>&1) || status=1
  if [ -n "$messages" ]; then
    printf '%s\n' "$messages" >&2
    status=1
  fi
done
exit $status
