#!/bin/sh
# One plot per program, as SVG files in the current directory (needs gnuplot-nox):
#   mwstage-gain.svg    gain and efficiency of catalogue record 11 from 100 MHz to 1 GHz
#   hfstage-angle.svg   efficiency and gain of record 1 at 28 MHz over the cut-off angle
#   mwmult-power.svg    gain and efficiency of the doubler over its output power
# The program: RFSTAGE when set; in a clone, the clone's own (through its ./run, which builds
# it when needed); otherwise rfstage on the PATH, as the package installs it.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
doubler=$here/../doubler/INPUTP.PAR
clone=$(cd "$here/../.." && pwd)

rfstage() {
  if [ -n "${RFSTAGE:-}" ]; then
    "$RFSTAGE" "$@"
  elif [ -x "$clone/run" ] && [ -f "$clone/CMakePresets.json" ]; then
    "$clone/run" rfstage "$@"
  elif command -v rfstage >/dev/null 2>&1; then
    command rfstage "$@"
  else
    echo "$0: rfstage is not installed (nor is this a clone with ./run); RFSTAGE may name it" >&2
    exit 1
  fi
}

rfstage mwstage --transistor 11 --freq 1e8:1e9:37:log --power 10 \
  --plot gain,efficiency --output mwstage-gain.svg
rfstage hfstage --transistor 1 --freq 28e6 --power 40 --angle 60:120:31 \
  --plot efficiency,gain --output hfstage-angle.svg
rfstage mwmult --file "$doubler" --set PN=1:10:37 \
  --plot gain,efficiency --output mwmult-power.svg
echo "wrote mwstage-gain.svg hfstage-angle.svg mwmult-power.svg"
