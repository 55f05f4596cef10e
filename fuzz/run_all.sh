#!/bin/sh
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# in build/fuzz and runs each of them for SECONDS seconds, all at once, starting from its
# checked-in corpus. New inputs go to build/fuzz/fuzz/work/<target>/, faults to
# build/fuzz/fuzz/faults/<target>/ (minimised). Prints executions and faults per target; the
# exit status is 1 when any target found a fault.
#   fuzz/run_all.sh [SECONDS] [TARGET...]        (default: 60 seconds, every target)
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
[ $# -gt 0 ] && shift
build="$here/build/fuzz"
targets=${*:-"microwave_number hf_number microwave_text hf_text edit_line number_display picture_print parameter_file amplitude_entry"}

cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRFSTAGE_FUZZ=ON -DRFSTAGE_PROGRAMS= >"$build.log" 2>&1 &&
  cmake --build "$build" -j "$(nproc)" --target $(for t in $targets; do printf '%s_fuzzer ' "$t"; done) \
    >>"$build.log" 2>&1 || { cat "$build.log" >&2; echo "$0: the fuzz build failed" >&2; exit 2; }

out="$build/fuzz"
for t in $targets; do
  mkdir -p "$out/work/$t" "$out/faults/$t"
  rm -f "$out/faults/$t"/*
  # Fork mode goes on after a fault, so that one run finds every fault of its time.
  (cd "$out/faults/$t" &&
    "$out/${t}_fuzzer" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -timeout=10 \
      -max_total_time="$seconds" -artifact_prefix="$out/faults/$t/" \
      "$out/work/$t" "$here/fuzz/corpus/$t" >"$out/$t.log" 2>&1) &
done
wait

# Faults are grouped by the first line their input reproduces (the broken property, or the
# sanitizer's report) with the numbers and texts in it left out; one input of each group is
# minimised and shown.
signature() {
  "$out/${1}_fuzzer" "$2" 2>&1 | grep -m1 -E 'property broken|ERROR: (Address|Undefined|Leak)|runtime error|ERROR: libFuzzer: (timeout|out-of-memory)' |
    sed -E 's/"([^"\\]|\\.)*"( "([^"\\]|\\.)*")*/S/g; s/0x[0-9A-Fa-f]+/N/g; s/[0-9]+/N/g; s/==N==//'
}

status=0
for t in $targets; do
  runs=$(grep -o '^#[0-9]*' "$out/$t.log" | tail -1 | tr -d '#')
  faults=$(find "$out/faults/$t" -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' \) ! -name '*.min' | sort)
  count=$(printf '%s' "$faults" | grep -c . || true)
  printf '%-18s %12s executions in %ss, %s fault input(s)\n' "$t" "${runs:-?}" "$seconds" "$count"
  [ "$count" -eq 0 ] && continue
  status=1
  seen=""
  for f in $faults; do
    s=$(signature "$t" "$f")
    case "$seen" in *"|$s|"*) continue ;; esac
    seen="$seen|$s|"
    "$out/${t}_fuzzer" -minimize_crash=1 -max_total_time=10 -exact_artifact_path="$f.min" "$f" >/dev/null 2>&1
    [ -s "$f.min" ] || cp "$f" "$f.min"
    printf '  fault: %s\n    minimal input %s: %s\n' "$s" "$f.min" "$(od -An -tx1 "$f.min" | tr -s ' \n' ' ' | head -c 300)"
    "$out/${t}_fuzzer" "$f.min" 2>&1 | grep -m1 -E 'property broken|ERROR: |runtime error' | sed 's/^/    /'
  done
done
exit $status
