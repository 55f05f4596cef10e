#!/bin/sh
# Builds the Debian package of a configured and built build folder and runs lintian on it
# with every tag that lintian knows shown (--pedantic); fails on any error or warning, and on
# any other tag but the informational ones named below.
# Usage: packaging/check-lintian.sh BUILD_DIR
# The cpack to use may be given as CPACK=... in the environment.
# Exit status: 0 lintian is content; 1 it reported a tag that is not allowed, or the package
# could not be made; 77 lintian or dpkg-dev is missing (skipped; under CI a failure).
set -u

. "$(dirname "$0")/check-common.sh"

[ $# -eq 1 ] || fail "usage: $0 BUILD_DIR"
[ -f "$1/CPackConfig.cmake" ] || fail "$1 is not a configured build folder (no CPackConfig.cmake)"
build=$(cd "$1" && pwd)
cpack=${CPACK:-cpack}
require lintian lintian
require dpkg-shlibdeps dpkg-dev
require file file

work=$(mktemp -d "${TMPDIR:-/tmp}/check-lintian.XXXXXX") || fail "cannot make a temporary folder"
trap 'rm -rf "$work"' EXIT
trap 'exit 1' HUP INT TERM

(cd "$build" && "$cpack" -G DEB -B "$work/package") >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  fail "cpack failed"
}
set -- "$work"/package/*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "cpack made no single .deb: $(ls "$work/package")"
deb=$1

# Every tag fails, errors (E:) and warnings (W:) as well as the informational (I:),
# pedantic (P:) and experimental (X:) ones, but for the informational tags named here.
# hardening-no-fortify-functions: the binaries are built with -D_FORTIFY_SOURCE=2, but every
# libc call that glibc could check at run time has a buffer of a size known at compile time
# (checked then) or of no known size (std::string's), so no __*_chk function is linked; lintian
# takes that for a build without the flag.
allowed="hardening-no-fortify-functions"
lintian --pedantic --display-info --display-experimental --tag-display-limit 0 "$deb" \
  >"$work/lintian.log" 2>&1
status=$?
cat "$work/lintian.log"
tags=$(sed -n 's/^\([EWIPX]\): [^:]*: \([^ ]*\).*/\1 \2/p' "$work/lintian.log" | sort -u)
bad=$(printf '%s\n' "$tags" | awk -v allowed=" $allowed " 'NF && !($1 == "I" && index(allowed, " " $2 " "))')
[ -z "$bad" ] || fail "lintian reports on $(basename "$deb"): $(echo $bad)"
[ $status -eq 0 ] || fail "lintian ended with status $status"
echo "$0: lintian --pedantic reports no error and no warning on $(basename "$deb")"
