#!/usr/bin/env bash
# Whole-session benchmark of the three programs against the floor and the anchor, then the
# per-call benchmarks.
#
#   bench/run.sh            (from anywhere; builds in build/bench of the checkout, 8 jobs at most)
#
# For each program it generates a typical scripted session and a 10,000-calculation session
# (for mwmult: 10,000 runs of its typical session), records the real program's screen for each
# and times whole processes on the same input (stdin the session file):
#   - the program;
#   - the floor (bench_floor): reads the same typed lines and writes the same bytes with the
#     very read(2), write(2) and lseek(2) calls on stdin and stdout that the program made
#     (recorded with strace; checked, with the bytes, before the timing), its pieces of text
#     taken from a table of the session's distinct pieces; the kit's way of reading stdin
#     (blocks of 4096 bytes; for mwmult, --exact: the kit's reading for a program that runs
#     commands);
#   - the anchor (bench_floor --anchor): the floor plus the formatting of every number the
#     program computes and shows, with snprintf("%.7g") (hfstage "%.16g"), what a
#     straightforward program spends before it computes anything. The numbers are the words of
#     the program's own output, between blanks, that are an optional sign, digits with an
#     optional point and an optional E with an optional sign and digits; not the echo of the
#     typed lines, nor the number of a menu's item (a number at the start of a line before
#     " - ").
#
# Each repetition runs the three one right after the other, program and floor always next to
# each other and first in turn (bench_time_session), and takes its figures within the
# repetition (mwmult's 10,000 runs are made as BENCH_REPS_RUNS repetitions of an equal share
# of runs back to back, so that program and floor are paired within seconds, not minutes): the
# ratios of the program's wall time and peak RSS to the floor's (and to the anchor's) and the
# program's CPU time (user+sys, from wait4) beyond the floor's per calculation. The peak RSS is
# each process's own VmHWM, read as it exits in one more, untimed run (wait4's figure would
# count the timer's own memory). The tables show the medians over the repetitions and the
# 10th to 90th percentile (nearest rank; with fewer than 10 repetitions the least and the
# largest). Every session is timed twice: stdout into a pipe that bench_time_session reads to
# its end, and stdout into a regular file, truncated before each run and its size checked
# after.
#
# The goals (each figure is printed with its goal and ok or ABOVE; a closing note gives what
# was measured for those above): typical sessions wall time <= 1.1 x the floor and peak RSS
# <= 1.2 x; the 10,000-calculation sessions of mwstage and hfstage at most 1.5 us of CPU per
# calculation beyond the floor, wall time <= 0.4 x the anchor's (pipe and file) and peak RSS
# <= 1.2 x the floor's; mwmult's 10,000 runs wall time <= 1.1 x the floor; one calculation
# with new inputs every call (Google Benchmark, the median of 5 repetitions) mwstage common
# emitter <= 300 ns, common base <= 350 ns, hfstage <= 400 ns (the rows that repeat one input
# are shown for information).
#
# The floor is linked as the programs are: it is built in the same build folder, so with the
# same build type (Release), compile and link flags, link-time optimisation and hardening, and
# bench/CMakeLists.txt gives it the programs' own link-time optimisation and link options when
# those are set on their targets. Before timing, this script compares the floor's compile flags
# (flags.make) and link flags (link.txt, without objects and libraries) with each program's,
# and whether each links the shared C++ runtime, and stops when they differ.
#
# Settings (environment):
#   BENCH_REPS_TYPICAL (default 401)     repetitions of the typical sessions
#   BENCH_REPS_LONG (default 31)         repetitions of the 10,000-calculation sessions
#   BENCH_REPS_RUNS (default 50)         repetitions that share mwmult's 10,000 runs
#   BENCH_CALCS (default 10000)          calculations of the long sessions (runs for mwmult)
#   BENCH_NO_BUILD=1                     use the build as it is
#   BENCH_NO_MICRO=1                     skip the Google Benchmarks
# It needs strace (the program's calls, which the floor repeats) and jq (the Google Benchmarks'
# figures). On a shared machine the figures move from one run to the next by more than their
# own spread suggests: compare runs by their 10th-90th percentiles, not their medians alone.
# A full run takes 4 to 8 minutes with the machine's load, a third of it mwmult's runs.
set -euo pipefail
export LC_ALL=C
command -v strace > /dev/null || { echo "bench/run.sh needs strace (apt install strace)" >&2; exit 1; }

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build/bench
work=$build/sessions
reps_typical=${BENCH_REPS_TYPICAL:-401}
reps_long=${BENCH_REPS_LONG:-31}
reps_runs=${BENCH_REPS_RUNS:-50}
calcs=${BENCH_CALCS:-10000}
programs=(mwstage hfstage mwmult)
jobs=$(nproc)
(( jobs > 8 )) && jobs=8

# ---- Build ---------------------------------------------------------------------------------
targets=("${programs[@]}" bench_floor bench_time_session display_benchmark
         mwstage_benchmark hfstage_benchmark mwmult_benchmark)
if [[ ${BENCH_NO_BUILD:-0} != 1 ]]; then
  mkdir -p "$build"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DRFSTAGE_BENCH=ON \
        -DRFSTAGE_PROGRAMS="mwstage;mwmult;hfstage" > "$build.configure.log" 2>&1 ||
    { cat "$build.configure.log"; exit 1; }
  cmake --build "$build" -j"$jobs" --target "${targets[@]}" > "$build.build.log" 2>&1 ||
    { cat "$build.build.log"; exit 1; }
fi
floor=$build/bench/bench_floor
timer=$build/bench/bench_time_session
figures_awk=$root/bench/figures.awk

# ---- The floor linked as the programs ------------------------------------------------------
compile_flags() { sed -n 's/^CXX_FLAGS = //p' "$build/$1/CMakeFiles/$2.dir/flags.make"; }
# The link command without the compiler, objects, libraries and the output name.
link_flags() {
  tr ' ' '\n' < "$build/$1/CMakeFiles/$2.dir/link.txt" | awk '
    NR == 1 || $0 == "" || /\.o$/ || /\.a$/ || /\.so(\.[0-9]+)*$/ { next }
    skip { skip = 0; next }
    $0 == "-o" { skip = 1; next }
    { printf "%s ", $0 }'
}
cxx_runtime() {
  if readelf -d "$1" | grep -q 'NEEDED.*libstdc++'; then echo shared; else echo static; fi
}
for program in "${programs[@]}"; do
  for what in compile_flags link_flags; do
    if [[ $($what "$program" "$program") != "$($what bench bench_floor)" ]]; then
      echo "the floor and $program differ in their ${what/_/ }:" >&2
      echo "  $program: $($what "$program" "$program")" >&2
      echo "  floor:   $($what bench bench_floor)" >&2
      exit 1
    fi
  done
  if [[ $(cxx_runtime "$build/$program/$program") != "$(cxx_runtime "$floor")" ]]; then
    echo "the floor and $program link the C++ runtime differently" >&2
    exit 1
  fi
done

rm -rf "$work"
mkdir -p "$work"

# ---- Sessions ------------------------------------------------------------------------------
# Typical sessions, as in examples/: mwstage at 400 MHz and 10 W, search, record 11, one
# calculation, end; hfstage at 28 MHz, 40 W and 90 degrees, search, record 1, the review's two
# pauses, one calculation, end; mwmult on the frequency doubler, both pauses answered by
# empty lines. A long mwmult session is $calcs runs of the typical one.
printf '%s\n' 4E8 10 1 11 1 1 5 > "$work/mwstage-typical.txt"
printf '%s\n' 2.8E7 40 90 1 1 1 1 1 1 5 > "$work/hfstage-typical.txt"
printf '\n\n' > "$work/mwmult-typical.txt"
cp "$work/mwmult-typical.txt" "$work/mwmult-long.txt"
mkdir -p "$work/doubler"
cat > "$work/doubler/INPUTP.PAR" <<'END'
Frequency doubler, N=2: FV = 2 GHz, 4 W at 28 V, cut-off angle 60 degrees
&PARAMETERS
 PN=4, U0=28, FV=2E9, N=2, Q=60,
 H=40, U=0.7, SG=0.8, FG=4E9,
 C1=8E-12, C2=60E-12, RB=1.5, RA=0.2, RK=2,
 L1=1E-9, L2=1E-9, L3=0.3E-9,
 IR=2.5, T=60 /
END

# mwstage: the example's start (400 MHz, 10 W, search, record 11), then $calcs calculations
# (action 1 and the answer to the report's pause); before three of every four a change:
# F (action 3, same P1, method 4: parameters already entered), P1 (the same way) or U0
# (action 4, bias 0).
awk -v calcs="$calcs" 'BEGIN {
  F = 400000000; P1 = 10
  print F; print P1; print 1; print 11
  for (i = 0; i < calcs; i++) {
    k = i % 4
    if (k == 1) { F = 380000000 + (i % 40) * 1000000; print 3; print F; print P1; print 4 }
    if (k == 2) { P1 = 8 + i % 5; print 3; print F; print P1; print 4 }
    if (k == 3) { print 4; print 26 + i % 3; print 0 }
    print 1; print 1
  }
  print 5
}' > "$work/mwstage-long.txt"

# hfstage: the example's start (28 MHz, 40 W, 90 degrees, search, record 1, the review's two
# pauses), then $calcs calculations, each with the answer to the report's pause: action 1; F
# or P1 changed by action 3 (F, P1, T, then method 4, which calculates at once); E changed by
# action 4 (E, C as in the catalogue, the review's two pauses, then action 1).
awk -v calcs="$calcs" 'BEGIN {
  F = 28000000; P1 = 40; T = 90
  print F; print P1; print T; print 1; print 1; print 1; print 1
  for (i = 0; i < calcs; i++) {
    k = i % 4
    if (k == 0) { print 1 }
    if (k == 1) { F = 26000000 + (i % 40) * 100000; print 3; print F; print P1; print T; print 4 }
    if (k == 2) { P1 = 36 + i % 5; print 3; print F; print P1; print T; print 4 }
    if (k == 3) { print 4; print 26 + i % 3; print "2.85E-9"; print 1; print 1; print 1 }
    print 1
  }
  print 5
}' > "$work/hfstage-long.txt"

# ---- Recorded screens and the floor's scripts -----------------------------------------------
cp866() { printf '%s' "$1" | iconv -f UTF-8 -t CP866; }
report_end=$(cp866 "******** РАСЧЕТ ОКОНЧЕН ********")

program_path() { echo "$build/$1/$1"; }
folder_of() { if [[ $1 == mwmult ]]; then echo "$work/doubler"; else echo "$work"; fi; }
# The end of the prompt that each typed line's echo follows (held in an array: a command
# substitution would drop the line end of mwmult's).
declare -A prompt_of=([mwstage]='? ' [hfstage]='? ' [mwmult]=$'or a DOS command.\n')
floor_options() { if [[ $1 == mwmult ]]; then echo --exact; fi; }
anchor_digits() { if [[ $1 == hfstage ]]; then echo 16; else echo 7; fi; }
# Runs of the program in one repetition: mwmult's long session shares $calcs runs out.
runs_of() {
  if [[ $1 == mwmult && $2 == long ]]; then echo $(( (calcs + reps_runs - 1) / reps_runs ))
  else echo 1; fi
}

declare -A numbers_of distinct_of
for program in "${programs[@]}"; do
  for session in typical long; do
    name=$program-$session
    # The screen with the program's calls on stdin and stdout (strace), stdout into a file.
    status=0
    (cd "$(folder_of "$program")" &&
       "$root/bench/calls.sh" "$work/$name.txt" "$work/$name.screen" \
         "$(program_path "$program")") > "$work/$name.calls" || status=$?
    if [[ $status != 0 ]]; then echo "$name: the program ended with status $status" >&2; exit 1; fi
    if [[ $program != mwmult ]]; then
      expected=1
      [[ $session == long ]] && expected=$calcs
      done_count=$(grep -c -F -- "$report_end" "$work/$name.screen" || true)
      if [[ $done_count != "$expected" ]]; then
        echo "$name: $done_count calculations completed, not $expected" >&2
        exit 1
      fi
    fi
    size=$("$floor" --prepare "${prompt_of[$program]}" "$work/$name.screen" "$work/$name.txt" \
             "$work/$name.calls" "$work/$name.script")
    read -r _ distinct_count numbers_count <<< "$size"
    numbers_of[$name]=$numbers_count
    distinct_of[$name]=$distinct_count
    for mode in floor anchor; do
      options=$(floor_options "$program")
      [[ $mode == anchor ]] && options="$options --anchor $(anchor_digits "$program")"
      # shellcheck disable=SC2086
      "$floor" $options "$work/$name.script" < "$work/$name.txt" |
        cmp -s - "$work/$name.screen" ||
        { echo "$name: the $mode does not write the recorded screen" >&2; exit 1; }
      # shellcheck disable=SC2086
      "$root/bench/calls.sh" "$work/$name.txt" "$work/$name.out" "$floor" $options \
          "$work/$name.script" | cmp -s - "$work/$name.calls" ||
        { echo "$name: the $mode's reads and writes are not the program's" >&2; exit 1; }
      cmp -s "$work/$name.out" "$work/$name.screen" ||
        { echo "$name: the $mode does not write the recorded screen to a file" >&2; exit 1; }
    done
  done
done

# ---- Timing --------------------------------------------------------------------------------
cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')
echo "machine: $(nproc) processors, $cpu; load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
echo "repetitions: $reps_typical of a typical session, $reps_long of a $calcs-calculation" \
     "session, $reps_runs of $(runs_of mwmult long) runs of mwmult's typical session; each" \
     "repetition runs program, floor and anchor one after the other"
echo "numbers the anchor formats: mwstage ${numbers_of[mwstage-typical]} and" \
     "${numbers_of[mwstage-long]}, hfstage ${numbers_of[hfstage-typical]} and" \
     "${numbers_of[hfstage-long]}, mwmult ${numbers_of[mwmult-typical]} per run"
echo "distinct pieces of the floor's table: mwstage ${distinct_of[mwstage-typical]} and" \
     "${distinct_of[mwstage-long]}, hfstage ${distinct_of[hfstage-typical]} and" \
     "${distinct_of[hfstage-long]}, mwmult ${distinct_of[mwmult-typical]}"
echo "the floor's and the anchor's read, write and lseek calls on stdin and stdout are the" \
     "program's (strace, stdout into a file), and so are their bytes (cmp)"

times_table=$work/times.table
figures_table=$work/figures.table
: > "$times_table"
: > "$figures_table"
for program in "${programs[@]}"; do
  for session in typical long; do
    name=$program-$session
    runs=$(runs_of "$program" "$session")
    reps=$reps_typical
    kind=typical
    label="$program typical"
    if [[ $session == long ]]; then
      reps=$reps_long
      kind=long
      label="$program $calcs calcs"
      if [[ $program == mwmult ]]; then
        reps=$reps_runs
        kind=runs
        label="mwmult $(( reps * runs )) runs"
      fi
    fi
    screen_bytes=$(stat -c %s "$work/$name.screen")
    bytes=$(( screen_bytes * runs ))
    # shellcheck disable=SC2207
    floor_command=("$floor" $(floor_options "$program") "$work/$name.script")
    anchor_command=("${floor_command[@]:0:${#floor_command[@]}-1}" --anchor
                    "$(anchor_digits "$program")" "$work/$name.script")
    commands=(-- "$(program_path "$program")" -- "${floor_command[@]}" -- "${anchor_command[@]}")
    for target in pipe file; do
      out=pipe
      [[ $target == file ]] && out=$work/$name.out
      times=$work/$name.$target.times
      (cd "$(folder_of "$program")" &&
         "$timer" --reps "$reps" --runs "$runs" --stdout "$out" "$work/$name.txt" \
           "${commands[@]}") > "$times"
      awk -v bytes="$bytes" -v name="$name" '$7 != 0 || $6 != bytes {
        printf "%s: command %d of repetition %d wrote %d bytes (not %d) with status %d\n",
               name, $2, $1, $6, bytes, $7 > "/dev/stderr"
        failed = 1 }
        END { exit failed }' "$times"
      if [[ $target == file ]] && ! cmp -s "$work/$name.out" "$work/$name.screen"; then
        echo "$name: the file written by the last run is not the recorded screen" >&2
        exit 1
      fi
      awk -v label="$label" -v target="$target" -v kind="$kind" -v calcs="$calcs" \
          -v times="$times_table" -v figures="$figures_table" -f "$figures_awk" "$times"
    done
  done
done

echo
printf '%-19s %-4s %5s   %29s   %29s\n' "" "" "" "median wall time, ms" "median CPU (user+sys), ms"
printf '%-19s %-4s %5s   %9s %9s %9s   %9s %9s %9s\n' session out reps program floor anchor \
  program floor anchor
cat "$times_table"
echo
printf '%-19s %-4s  %-25s %9s  %-24s  %-7s\n' session out figure median "[10th .. 90th pct]" goal
cat "$figures_table"
echo "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"

# ---- Per call ------------------------------------------------------------------------------
if [[ ${BENCH_NO_MICRO:-0} != 1 ]]; then
  echo
  command -v jq > /dev/null || { echo "the per-call figures need jq (apt install jq)" >&2; exit 1; }
  # One calculation: the median real time of 5 repetitions, in ns, and its goal. The goals
  # are those of a calculation with new inputs every call, as in a session; the rows that
  # repeat one input (whose angles' sines and cosines the kit keeps) are for information.
  goal_of() {
    case $1 in
      BM_CommonEmitterNewInputs) echo 300 ;;
      BM_CommonBaseNewInputs) echo 350 ;;
      BM_StageCalculationNewInputs) echo 400 ;;
      *) echo - ;;
    esac
  }
  printf '%-8s %-30s %10s %7s %9s\n' program benchmark "median ns" "cv %" "goal ns"
  per_call_table=$work/per_call.table
  : > "$per_call_table"
  for program in mwstage hfstage mwmult; do
    "$build/bench/${program}_benchmark" --benchmark_min_time=0.2 --benchmark_repetitions=5 \
        --benchmark_report_aggregates_only=true --benchmark_format=json 2> /dev/null |
      jq -r '(.benchmarks | map(select(.error_occurred)) | unique_by(.run_name)[] |
                [.run_name, "error", 0, "ns", .error_message]),
             (.benchmarks[] | select(.aggregate_name == "median" or .aggregate_name == "cv") |
                [.run_name, .aggregate_name, .real_time, .time_unit, ""]) | @tsv' |
      while IFS=$'\t' read -r bench aggregate value unit message; do
        if [[ $aggregate == error ]]; then
          printf '%-8s %-30s ERROR: %s\n' "$program" "$bench" "$message"
        elif [[ $aggregate == median ]]; then
          median_ns=$(awk -v v="$value" -v u="$unit" 'BEGIN {
            f = u == "us" ? 1e3 : u == "ms" ? 1e6 : u == "s" ? 1e9 : 1; printf "%.1f", v * f }')
        else
          goal=$(goal_of "$bench")
          verdict=$(awk -v m="$median_ns" -v g="$goal" 'BEGIN {
            if (g != "-") print (m <= g ? "ok" : "ABOVE") }')
          printf '%-8s %-30s %10s %7.2f %9s %s\n' "$program" "$bench" "$median_ns" \
            "$(awk -v c="$value" 'BEGIN { print c * 100 }')" "$goal" "$verdict" |
            tee -a "$per_call_table"
        fi
      done
  done
  echo
  # The number displays and the picture print (for information).
  "$build/bench/display_benchmark" --benchmark_min_time=0.5 2> /dev/null | grep '^BM_'
  # rfstage: a million-point sweep to CSV against the core, and its peak RSS (built when
  # rfstage's libraries are installed).
  if { [[ ${BENCH_NO_BUILD:-0} == 1 ]] ||
       cmake --build "$build" -j"$jobs" --target rfstage rfstage_benchmark rfstage_best_benchmark \
         > "$build.rfstage.log" 2>&1; } && [[ -x $build/bench/rfstage_benchmark ]]; then
    "$build/bench/rfstage_benchmark" --benchmark_min_time=0.5 2> /dev/null | grep -E '^(BM_|rfstage)'
    "$build/bench/rfstage_best_benchmark" 2> /dev/null | grep '^rfstage'
  else
    echo "rfstage_benchmark: not built (see $build.rfstage.log)"
  fi
fi

# ---- Closing note --------------------------------------------------------------------------
# The figures above their goal, each kind with the reason measured for it (perf record of the
# Release build over the long sessions and the per-call benchmarks; see README).
echo
above=$(cat "$figures_table" "$work/per_call.table" 2> /dev/null | grep ' ABOVE$' || true)
if [[ -z $above ]]; then
  echo "closing note: every figure is within its goal"
  exit 0
fi
echo "closing note: figures above their goal, and what was measured for them:"
if grep -q 'CPU beyond floor\|wall / anchor' <<< "$above"; then
  echo "- the long sessions (CPU beyond the floor, wall / anchor): what 0.4 x the anchor leaves" \
       "the program beyond the floor's wall time, against the program's own CPU (this run):"
  awk -v calcs="$calcs" '$3 == "calcs" {
    printf "    %s %s: the floor is %.2f of the anchor, so 0.4 leaves %.2f us a calculation;" \
           " the program takes %.2f us of CPU beyond the floor\n", $1, $4, $7 / $8,
           (0.4 * $8 - $7) / calcs * 1e3, ($9 - $10) / calcs * 1e3 }' "$times_table"
  cat <<'END'
  Profile of the long sessions (perf record -g, Release build): mwstage: the calculation 22 %
  (the library's argument reduction of its one cosine 8 %, the rest the chain of dependent
  extended-precision divisions), the number displays 21 % (some 22 values a calculation that
  the display memo has not seen, 12-15 ns each: one product of words, a word-wide digit
  conversion and the layout, one dependent chain), laying out some 2 KB of text in some 60
  pieces 17 %, the entries 13 %, the start of the process 10 %; hfstage: the displays 30 %
  (16 digits: a division by 10^8 and two word-wide conversions), the calculation 22 % (its
  sines and cosines 10 %), the entries 13 %, the layout 12 %. The wall time through a pipe
  holds the floor's own waits on the pipe, 0.24-0.28 of the anchor's wall time.
END
fi
if grep -q 'NewInputs' <<< "$above"; then
  cat <<'END'
- one calculation with new inputs: the library's long-double sine and cosine reduce every angle
  beyond pi/4 with their general routine (__kernel_rem_pio2), some 65 ns a call near 1.6 rad:
  28 % of a common-emitter or common-base calculation, 50-65 % of hfstage's (a new angle
  each for its sine and cosine, twice); the rest is the chain of dependent extended-precision
  divisions of the formulas, whose stores are inline.
END
fi
if grep -q 'typical\|runs' <<< "$above"; then
  echo "- the typical sessions: about 1 ms each, mostly the start of a process; their spread"
  echo "  on a loaded machine is wide (see the 10th-90th percentiles)."
fi
