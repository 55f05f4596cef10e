#!/bin/sh
# The speed of `rfstage serve` (bench/serve_bench.cc): one point's latency with 64 clients
# and a 10^5-point sweep's rate through the API against the command line's.
#   bench/serve.sh [REQUESTS-PER-CLIENT]      (builds in build/default of the checkout)
set -eu
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default -j "${JOBS:-6}" --target rfstage rfstage_serve_bench >/dev/null
exec build/default/rfstage/rfstage_serve_bench build/default/rfstage/rfstage "$@"
