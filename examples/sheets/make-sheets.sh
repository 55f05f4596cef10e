#!/bin/sh
# One design sheet per program, HTML and PDF, in the current directory (the PDF needs
# headless Chromium, Debian's package chromium):
#   mwstage-11.html/.pdf    catalogue record 11 at 400 MHz and 10 W
#   hfstage-1.html/.pdf     record 1 at 28 MHz, 40 W and a cut-off angle of 90 degrees
#   mwmult-doubler.html/.pdf  the doubler of ../doubler/INPUTP.PAR
# Each with the pi and T networks of a loaded Q of 5. The program: RFSTAGE when set; in a
# clone, the clone's own (through its ./run); otherwise rfstage on the PATH.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
doubler=$here/../doubler/INPUTP.PAR
# Run in its own folder, the sheets name the file as ../doubler/INPUTP.PAR.
if [ "$(pwd -P)" = "$(cd "$here" && pwd -P)" ]; then doubler=../doubler/INPUTP.PAR; fi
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

for kind in html pdf; do
  rfstage sheet mwstage --transistor 11 --freq 4e8 --power 10 --q 5 --output "mwstage-11.$kind"
  rfstage sheet hfstage --transistor 1 --freq 28e6 --power 40 --angle 90 --q 5 \
    --output "hfstage-1.$kind"
  rfstage sheet mwmult --file "$doubler" --q 5 --output "mwmult-doubler.$kind"
done
echo "wrote mwstage-11, hfstage-1 and mwmult-doubler as .html and .pdf"
