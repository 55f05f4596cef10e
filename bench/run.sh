#!/usr/bin/env bash
# Whole-session benchmark of the three programs against the floor, then the per-call benchmarks.
#
#   bench/run.sh            (from anywhere; builds in build/bench of the checkout)
#
# For each program it generates a typical scripted session and a 10,000-calculation session,
# records the real program's screen for each, and times whole processes: the program and the
# floor (bench_floor: reads the same typed lines one by one and writes the same bytes, flushing
# before each read) on the same input, alternately, several repetitions each. stdin is the
# session file, stdout a pipe read to its end. It prints per program and session the median wall
# time of both, their ratio and the peak RSS of both, against the goals (wall time 1.2 x the
# floor for a typical session, 1.5 x for 10,000 calculations; peak RSS 1.2 x).
#
# Settings (environment): BENCH_REPS_TYPICAL (default 201) and BENCH_REPS_LONG (default 5)
# repetitions; BENCH_CALCS (default 10000) calculations of the long sessions; BENCH_NO_BUILD=1
# to use the build as it is; BENCH_NO_MICRO=1 to skip the Google Benchmarks.
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build/bench
work=$build/sessions
reps_typical=${BENCH_REPS_TYPICAL:-201}
reps_long=${BENCH_REPS_LONG:-5}
calcs=${BENCH_CALCS:-10000}

# ---- Build ---------------------------------------------------------------------------------
targets=(mwstage hfstage mwmult bench_floor bench_time_session display_benchmark
         mwstage_benchmark hfstage_benchmark mwmult_benchmark)
if [[ ${BENCH_NO_BUILD:-0} != 1 ]]; then
  mkdir -p "$build"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DRFSTAGE_BENCH=ON \
        -DRFSTAGE_PROGRAMS="mwstage;mwmult;hfstage" > "$build.configure.log" 2>&1 ||
    { cat "$build.configure.log"; exit 1; }
  cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" > "$build.build.log" 2>&1 ||
    { cat "$build.build.log"; exit 1; }
fi
floor=$build/bench/bench_floor
timer=$build/bench/bench_time_session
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
prompt_of() { if [[ $1 == mwmult ]]; then printf 'or a DOS command.\n'; else printf '? '; fi; }
floor_option() { if [[ $1 == mwmult ]]; then echo --exact; fi; }
runs_of() { if [[ $1 == mwmult && $2 == long ]]; then echo "$calcs"; else echo 1; fi; }

for program in mwstage hfstage mwmult; do
  for session in typical long; do
    name=$program-$session
    status=0
    (cd "$(folder_of $program)" &&
       "$(program_path $program)" < "$work/$name.txt" > "$work/$name.screen") || status=$?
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
    "$floor" --prepare "$(prompt_of $program)" "$work/$name.screen" "$work/$name.txt" \
      "$work/$name.script"
    # shellcheck disable=SC2046
    "$floor" $(floor_option $program) "$work/$name.script" < "$work/$name.txt" |
      cmp -s - "$work/$name.screen" ||
      { echo "$name: the floor does not write the recorded screen" >&2; exit 1; }
  done
done

# ---- Timing --------------------------------------------------------------------------------
cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')
echo "machine: $(nproc) processors, $cpu, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Runs one timed session; appends "seconds rss" to $2 after checking the bytes and the status.
time_one() {
  local name=$1 out=$2 runs=$3 bytes=$4
  shift 4
  local line
  line=$("$timer" --runs "$runs" "$work/$name.txt" "$@")
  read -r seconds rss written status <<< "$line"
  if [[ $status != 0 || $written != "$bytes" ]]; then
    echo "$name: $1 wrote $written bytes (not $bytes) with status $status" >&2
    exit 1
  fi
  echo "$seconds $rss" >> "$out"
}

printf '\n%-8s %-8s %12s %12s %7s %6s  %9s %9s %6s %6s\n' program session program_s floor_s \
  ratio goal prog_KB floor_KB ratio goal
for program in mwstage hfstage mwmult; do
  for session in typical long; do
    name=$program-$session
    runs=$(runs_of $program $session)
    reps=$reps_typical
    [[ $session == long ]] && reps=$reps_long
    goal=1.2
    [[ $session == long ]] && goal=1.5
    bytes=$(( $(stat -c %s "$work/$name.screen") * runs ))
    : > "$work/$name.program.times"
    : > "$work/$name.floor.times"
    cd "$(folder_of $program)"
    for ((rep = 0; rep < reps; rep++)); do
      time_one "$name" "$work/$name.program.times" "$runs" "$bytes" "$(program_path $program)"
      # shellcheck disable=SC2046
      time_one "$name" "$work/$name.floor.times" "$runs" "$bytes" "$floor" \
        $(floor_option $program) "$work/$name.script"
    done
    cd "$root"
    p_s=$(cut -d' ' -f1 "$work/$name.program.times" | median)
    f_s=$(cut -d' ' -f1 "$work/$name.floor.times" | median)
    p_kb=$(cut -d' ' -f2 "$work/$name.program.times" | sort -g | tail -1)
    f_kb=$(cut -d' ' -f2 "$work/$name.floor.times" | sort -g | tail -1)
    awk -v p="$program" -v s="$session" -v ps="$p_s" -v fs="$f_s" -v g="$goal" \
        -v pk="$p_kb" -v fk="$f_kb" 'BEGIN {
      t = ps / fs; m = pk / fk
      printf "%-8s %-8s %12.6f %12.6f %7.3f %6s  %9d %9d %6.3f %6s\n", p, s, ps, fs, t,
             (t <= g ? "ok" : "ABOVE"), pk, fk, m, (m <= 1.2 ? "ok" : "ABOVE")
    }'
  done
done
echo "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
echo "(wall time: median of $reps_typical typical and $reps_long long repetitions; peak RSS:" \
     "the largest of them; a long mwmult session is $calcs runs of the program)"

# ---- Per call ------------------------------------------------------------------------------
if [[ ${BENCH_NO_MICRO:-0} != 1 ]]; then
  echo
  # The machine's description and the table's heading once, then the rows.
  "$build/bench/display_benchmark" --benchmark_min_time=0.5 2>&1
  for program in mwstage hfstage mwmult; do
    "$build/bench/${program}_benchmark" --benchmark_min_time=0.5 2> /dev/null | grep '^BM_'
  done
  # rfstage: a million-point sweep to CSV against the core, and its peak RSS (built when
  # rfstage's libraries are installed).
  if [[ ${BENCH_NO_BUILD:-0} == 1 ]] ||
     cmake --build "$build" -j"$(nproc)" --target rfstage rfstage_benchmark \
       > "$build.rfstage.log" 2>&1; then
    "$build/bench/rfstage_benchmark" --benchmark_min_time=0.5 2> /dev/null | grep -E '^(BM_|rfstage)'
  else
    echo "rfstage_benchmark: not built (see $build.rfstage.log)"
  fi
fi
