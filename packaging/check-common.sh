# What the package checks share; sourced by check-install.sh and check-lintian.sh.

# Ends the check as failed, with the reason on stderr.
fail() {
  echo "$0: $*" >&2
  exit 1
}

# require TOOL DEBIAN-PACKAGE: skips the check (status 77) when TOOL is missing; under CI a
# missing tool is a failure.
require() {
  command -v "$1" >/dev/null 2>&1 && return 0
  echo "$0: $1 is not installed (Debian: apt install $2)" >&2
  [ -n "${CI:-}" ] && exit 1
  exit 77
}
