# The figures of one timed session, from the lines of bench_time_session:
#
#   REPETITION COMMAND WALL_SECONDS CPU_SECONDS PEAK_RSS_KB OUTPUT_BYTES STATUS
#
# command 0 the program, 1 the floor, 2 the anchor (when it was timed). Every figure is taken
# within each repetition (a ratio of the program to the floor that ran right before or after
# it, say) and then summed up over the repetitions as its median and the 10th and 90th
# percentiles (nearest rank: with fewer than 10 repetitions these are the least and the
# largest).
#
# Variables (awk -v):
#   label     the session as the tables name it ("mwstage typical")
#   target    where stdout went ("pipe" or "file")
#   kind      typical (goals of a typical session), long (of a 10,000-calculation session) or
#             runs (of mwmult's runs of the typical session)
#   calcs     calculations of a long session
#   times     file the row of the times table is appended to
#   figures   file the rows of the figures table are appended to
{
  wall[$1, $2] = $3
  cpu[$1, $2] = $4
  rss[$1, $2] = $5
  if ($1 + 1 > reps) reps = $1 + 1
  if ($2 + 1 > commands) commands = $2 + 1
}

# Sorts v[1..n] in place.
function sort(v, n,    i, j, x) {
  for (i = 2; i <= n; i++) {
    x = v[i]
    for (j = i - 1; j >= 1 && v[j] > x; j--) v[j + 1] = v[j]
    v[j + 1] = x
  }
}

# The value at the nearest rank of fraction p of the sorted v[1..n].
function rank(v, n, p,    k) {
  k = int(p * n + 0.999999)
  if (k < 1) k = 1
  if (k > n) k = n
  return v[k]
}

# Fills v[1..reps] with the figure `what` of each repetition; returns reps.
function per_rep(v, what,    r) {
  for (r = 0; r < reps; r++) {
    if (what == "wall/floor") v[r + 1] = wall[r, 0] / wall[r, 1]
    if (what == "wall/anchor") v[r + 1] = wall[r, 0] / wall[r, 2]
    if (what == "rss/floor") v[r + 1] = rss[r, 0] / rss[r, 1]
    if (what == "cpu beyond") v[r + 1] = (cpu[r, 0] - cpu[r, 1]) / calcs * 1e6
    if (what ~ /^wall [0-9]$/) v[r + 1] = wall[r, substr(what, 6)] * 1e3
    if (what ~ /^cpu [0-9]$/) v[r + 1] = cpu[r, substr(what, 5)] * 1e3
  }
  sort(v, reps)
  return reps
}

function median_of(what,    v, n) {
  n = per_rep(v, what)
  return rank(v, n, 0.5)
}

# One row of the figures table: the figure's median and spread, its goal and the verdict
# ("goal" is "<= X" or "-" for a figure shown for information).
function figure(name, what, goal,    v, n, m, verdict) {
  n = per_rep(v, what)
  m = rank(v, n, 0.5)
  verdict = ""
  if (goal != "-") verdict = (m <= substr(goal, 4) + 0) ? "ok" : "ABOVE"
  printf "%-19s %-4s  %-25s %9.3f  [%9.3f .. %9.3f]  %-7s %s\n", label, target, name, m,
         rank(v, n, 0.1), rank(v, n, 0.9), goal, verdict >> figures
}

END {
  anchor_wall = commands > 2 ? sprintf("%9.3f", median_of("wall 2")) : sprintf("%9s", "-")
  anchor_cpu = commands > 2 ? sprintf("%9.3f", median_of("cpu 2")) : sprintf("%9s", "-")
  printf "%-19s %-4s %5d   %9.3f %9.3f %s   %9.3f %9.3f %s\n", label, target, reps,
         median_of("wall 0"), median_of("wall 1"), anchor_wall,
         median_of("cpu 0"), median_of("cpu 1"), anchor_cpu >> times
  if (kind == "typical") {
    figure("wall / floor", "wall/floor", "<= 1.1")
    figure("peak RSS / floor", "rss/floor", "<= 1.2")
    if (commands > 2) figure("wall / anchor", "wall/anchor", "-")
  }
  if (kind == "long") {
    figure("CPU beyond floor, us/calc", "cpu beyond", "<= 1.5")
    figure("wall / anchor", "wall/anchor", "<= 0.4")
    figure("wall / floor", "wall/floor", "-")
    figure("peak RSS / floor", "rss/floor", "<= 1.2")
  }
  if (kind == "runs") {
    figure("wall / floor", "wall/floor", "<= 1.1")
    figure("peak RSS / floor", "rss/floor", "<= 1.2")
    if (commands > 2) figure("wall / anchor", "wall/anchor", "-")
  }
}
