#!/usr/bin/env python3
"""Runs two builds of rfstage on the same random commands and compares what they write.

    differential.py OLD_RFSTAGE NEW_RFSTAGE [--seed N] [--points N] [--examples DIR]

OLD_RFSTAGE "env" takes the old build from $RFSTAGE_OLD_BINARY and, when that is not set,
skips (status 77): so the short CTest variant runs only where an old build was named.

For each program (mwstage, hfstage, mwmult, and the catalogue) it draws commands until the
rows written reach --points: sweeps, lists, logarithmic ranges, several inputs at once, every
output format, sorts by any column or alias, parts files of perturbed catalogue records, the
catalogue search, and a share of malformed commands. The standard output and the exit status
of the two must be equal byte for byte; the error lines may differ (their wording is allowed
to change), but not whether there is one. Exits 0 when every command agreed, 1 otherwise,
and prints the counts per program.
"""

import argparse
import json
import os
import random
import subprocess
import sys
import tempfile

FORMATS = ["csv", "json", "jsonl", "table"]


def run(binary, args, cwd):
    done = subprocess.run([binary] + args, cwd=cwd, capture_output=True, timeout=300)
    return done.returncode, done.stdout, done.stderr


def number(rng, low, high, log=True):
    """A value between low and high as a user types it."""
    if log:
        x = low * (high / low) ** rng.random()
    else:
        x = low + (high - low) * rng.random()
    return rng.choice(["%g" % x, "%.3e" % x, "%.7g" % x, str(round(x, 2))])


class Budget:
    """The points a command may still have: each option that varies takes its share."""

    def __init__(self, rng):
        self.left = rng.randint(1, rng.choice([4, 20, 100, 400, 3000]))

    def take(self, rng, most):
        n = rng.randint(2, max(2, min(most, self.left)))
        self.left = max(1, self.left // n)
        return n


BUDGET = None  # the budget of the command being drawn


def values(rng, low, high, most, log=True):
    """A VALUES text: one number, a list, a range or a logarithmic range."""
    kind = rng.random()
    if kind < 0.3 or BUDGET.left < 2:
        return number(rng, low, high, log)
    if kind < 0.5:
        n = BUDGET.take(rng, 6)
        return ",".join(number(rng, low, high, log) for _ in range(n))
    a, b = number(rng, low, high, log), number(rng, low, high, log)
    n = BUDGET.take(rng, most)
    if kind < 0.8 or float(a) <= 0 or float(b) <= 0:
        return "%s:%s:%d" % (a, b, n)
    return "%s:%s:%d:log" % (a, b, n)


def output_options(rng, columns):
    """--format and, now and then, --sort by a column or an alias."""
    args = ["--format", rng.choice(FORMATS)]
    if columns and rng.random() < 0.35:
        args += ["--sort", rng.choice(["", "-", "+"]) + rng.choice(columns)]
    return args


def shuffled(rng, groups):
    """The option groups in a random order, flattened."""
    rng.shuffle(groups)
    return [word for group in groups for word in group]


MW_SORTS = ["number", "name", "scheme", "F_Hz", "freq", "P1", "power", "U0_V", "supply", "bias",
            "U0_used_V", "raised", "Pout_W", "output", "PEX", "KP", "gain", "P0_W", "consumed",
            "PD", "eta", "efficiency", "res_U1", "res_U2", "res_P2", "Tcase_C", "UK_V", "UK_U0",
            "stress", "IK", "IK0_A", "RN_Ohm", "XN", "IB_A", "theta_deg", "angle", "RIN", "XIN",
            "RST_Ohm", "warnings", "error", "step", "transistor", "frequency"]
HF_SORTS = ["number", "name", "F_Hz", "P1_W", "T_deg", "angle", "E_V", "C_F", "capacitance",
            "check_number", "check", "Pout_W", "PEX_W", "KP", "P0_W", "PD_W", "eta", "res_U0",
            "res_I6", "res_U3", "res_I9", "res_P3", "UK_V", "UK_E", "IK_A", "IK0", "RL_Ohm",
            "EB_V", "bias", "IB_A", "RIN_Ohm", "XIN_Ohm", "error", "step", "gain", "stress"]
MM_NAMES = ["PN", "U0", "FV", "N", "Q", "H", "U", "SG", "FG", "C1", "C2", "RB", "RA", "RK", "L1",
            "L2", "L3", "IR", "T"]
MM_SORTS = [n + s for n, s in zip(MM_NAMES, ["_W", "_V", "_Hz", "", "_deg", "", "_V", "_S",
                                              "_Hz", "_F", "_F", "_Ohm", "_Ohm", "_Ohm", "_H",
                                              "_H", "_H", "_A", "_C"])]
MM_SORTS += ["IN_typed_A", "amplitude", "IN", "stop", "UK_V", "IM_A", "IK_A", "IA", "UA_V", "UB",
             "B_Ohm", "R1", "X1_Ohm", "KP", "gain", "PV_W", "P0", "NK", "eta", "efficiency",
             "PP_W", "RN", "XN_Ohm", "fault", "error", "step"]

MW_NAMES = ["11-2Т934Б", "2Т934Б", "2T934Б", "2т934б", "all", "1", "18", "17", "15"]
HF_NAMES = ["1 -КТ927А", "КТ927А", "KT927A", "all", "1", "8", "5"]


def transistors(rng, count, names, parts):
    choices = [str(k) for k in range(1, count + 1)] + names + parts
    chosen = [rng.choice(choices) for _ in range(rng.choice([1, 1, 1, 2, 3]))]
    BUDGET.left = max(1, BUDGET.left // (len(chosen) * (count if "all" in chosen else 1)))
    return ",".join(chosen)


def mwstage_command(rng, parts_file):
    if rng.random() < 0.2:
        groups = [["--freq", values(rng, 1e7, 1e10, 400)], ["--power", values(rng, 0.1, 200, 40)]]
        return ["mwstage", "--search"] + shuffled(rng, groups) + output_options(rng, MW_SORTS)
    parts = ["KT-A", "KT-B"] if parts_file else []
    groups = [["--transistor", transistors(rng, 18, MW_NAMES, parts)],
              ["--freq", values(rng, 1e7, 1e10, 600)], ["--power", values(rng, 0.1, 200, 60)]]
    if rng.random() < 0.4:
        groups.append(["--supply", values(rng, 3, 60, 20)])
    if rng.random() < 0.3:
        groups.append(["--bias", values(rng, -1, 1, 10, log=False)])
    if parts_file:
        groups.append(["--parts", parts_file])
    return ["mwstage"] + shuffled(rng, groups) + output_options(rng, MW_SORTS)


def hfstage_command(rng, parts_file):
    if rng.random() < 0.2:
        groups = [["--freq", values(rng, 1e6, 1e9, 400)], ["--power", values(rng, 0.5, 300, 40)]]
        return ["hfstage", "--search"] + shuffled(rng, groups) + output_options(rng, HF_SORTS)
    parts = ["KT-Y"] if parts_file else []
    groups = [["--transistor", transistors(rng, 8, HF_NAMES, parts)],
              ["--freq", values(rng, 1e6, 3e8, 400)], ["--power", values(rng, 0.5, 300, 40)],
              ["--angle", values(rng, 1, 180, 180, log=False)]]
    if rng.random() < 0.4:
        groups.append(["--supply", values(rng, 5, 60, 20)])
    if rng.random() < 0.3:
        groups.append(["--capacitance", values(rng, 1e-11, 1e-8, 10)])
    if parts_file:
        groups.append(["--parts", parts_file])
    return ["hfstage"] + shuffled(rng, groups) + output_options(rng, HF_SORTS)


MM_RANGES = {"PN": (0.1, 30), "U0": (1, 40), "FV": (1e8, 1e10), "Q": (1, 179), "H": (1, 200),
             "U": (0.1, 2), "SG": (0.01, 2), "FG": (1e8, 1e10), "C1": (1e-13, 1e-10),
             "C2": (1e-13, 1e-10), "RB": (0.1, 20), "RA": (0.1, 20), "RK": (10, 1e5),
             "L1": (1e-10, 1e-8), "L2": (1e-10, 1e-8), "L3": (1e-10, 1e-8), "IR": (0.1, 10),
             "T": (-50, 150)}


def mwmult_command(rng, doubler):
    groups = []
    for name in rng.sample(MM_NAMES, rng.randint(1, 4)):
        shown = rng.choice([name, name.lower()])
        if name == "N":
            text = rng.choice(["1", "2", "3", "1,2,3", "1:3:3", "0", "4"])
        else:
            low, high = MM_RANGES[name]
            text = values(rng, low, high, 300, log=low > 0)
        groups.append(["--set", shown + "=" + text])
    if rng.random() < 0.3:
        groups.append(["--amplitude", values(rng, 0.01, 2, 10)])
    if rng.random() < 0.9:
        groups.append(["--file", doubler])
    return ["mwmult"] + shuffled(rng, groups) + output_options(rng, MM_SORTS)


def catalogue_command(rng, mw_parts, hf_parts):
    program = rng.choice(["mwstage", "hfstage"])
    args = ["catalogue", program, "--format", rng.choice(FORMATS)]
    if rng.random() < 0.5:
        args += ["--parts", mw_parts if program == "mwstage" else hf_parts]
    return args


def malformed(rng, args):
    """The command with one word spoiled: a usage error for both builds, or not."""
    spoiled = list(args)
    i = rng.randrange(1, len(spoiled))
    spoiled[i] = rng.choice(["", "x", "1:2", "1e39", "-", "--nothing", "0:1:0", spoiled[i] + "x"])
    return spoiled


def perturbed_parts(old, program, names, rng, directory):
    """A parts file of catalogue records with their numbers scaled a little."""
    code, out, _ = run(old, ["catalogue", program, "--format", "jsonl"], directory)
    records = [json.loads(line) for line in out.decode().splitlines()]
    lines = []
    for name in names:
        record = rng.choice(records)
        lines.append("[[%s]]" % program)
        lines.append('name = "%s"' % name)
        for key, value in record.items():
            if key in ("number", "name"):
                continue
            if key != "scheme" and rng.random() < 0.5:
                value = value * rng.uniform(0.7, 1.4)
            lines.append("%s = %s" % (key, repr(value) if isinstance(value, float) else value))
    path = os.path.join(directory, program + "-parts.toml")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    return path


def rows_of(out, args):
    """How many rows an output holds."""
    text = out.decode("utf-8", "replace")
    fmt = args[args.index("--format") + 1] if "--format" in args else "csv"
    lines = text.count("\n")
    if fmt == "jsonl":
        return lines
    if fmt == "json":
        return max(0, lines - 2) if text.strip() != "[]" else 0
    return max(0, lines - 1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--points", type=int, default=10000)
    parser.add_argument("--examples", default=os.path.join(os.path.dirname(__file__), "..", "..",
                                                           "examples"))
    options = parser.parse_args()
    if options.old == "env":
        options.old = os.environ.get("RFSTAGE_OLD_BINARY", "")
        if not options.old:
            print("skipped: RFSTAGE_OLD_BINARY names no old build of rfstage")
            return 77
    rng = random.Random(options.seed)
    directory = tempfile.mkdtemp(prefix="rfstage-differential-")
    doubler = os.path.abspath(os.path.join(options.examples, "doubler", "INPUTP.PAR"))
    mw_parts = perturbed_parts(options.old, "mwstage", ["KT-A", "KT-B"], rng, directory)
    hf_parts = perturbed_parts(options.old, "hfstage", ["KT-Y"], rng, directory)
    makers = {
        "mwstage": lambda: mwstage_command(rng, mw_parts if rng.random() < 0.2 else None),
        "hfstage": lambda: hfstage_command(rng, hf_parts if rng.random() < 0.2 else None),
        "mwmult": lambda: mwmult_command(rng, doubler),
        "catalogue": lambda: catalogue_command(rng, mw_parts, hf_parts),
    }
    failures = total = 0
    for program, make in makers.items():
        goal = options.points if program != "catalogue" else options.points // 50
        commands = rows = errors = 0
        while rows < goal:
            global BUDGET
            BUDGET = Budget(rng)
            args = make()
            if rng.random() < 0.1:
                args = malformed(rng, args)
            old = run(options.old, args, directory)
            new = run(options.new, args, directory)
            commands += 1
            total += 1
            if old[0] != new[0] or old[1] != new[1] or bool(old[2]) != bool(new[2]):
                failures += 1
                print("DIFFERS: %s\n  old status %d, %d bytes: %s\n  new status %d, %d bytes: %s"
                      % (args, old[0], len(old[1]), old[2][:200], new[0], len(new[1]),
                         new[2][:200]))
            if old[0] == 0:
                rows += rows_of(old[1], args)
            else:
                errors += 1
        print("%s: %d commands, %d rows, %d refused by both" % (program, commands, rows, errors))
    print("%d passed, %d failed" % (total - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
