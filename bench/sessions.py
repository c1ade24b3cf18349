"""Times the real program on scripted sessions of many employees.

For 1,000 and 10,000 employees it runs sessions that stop after each phase
(add all, list, save, search each, change each, delete each), so a phase's
time is the difference between a session with it and one without. Each
session is run several times and the fastest kept. Peak memory is the
largest resident size of the full session.

usage: sessions.py PROGRAM LAUNCHER [--sizes 1000,10000] [--repeats 5]
(LAUNCHER is the peak-memory helper built beside the program.)
"""

import argparse
import os
import subprocess
import tempfile
import time

PHASES = ["add", "list", "save", "search", "change", "delete"]


def name(i):
    return "e%05d" % i


def phase_input(phase, count):
    lines = []
    for i in range(count):
        kind = i % 3 + 1
        if phase == "add":
            figures = ["100", "3"] if kind == 3 else ["20" if kind == 2 else "150"]
            lines += ["1", str(kind), name(i), "000000-0000000", "서울 종로구",
                      "2007 11 21"] + figures
        elif phase == "search":
            lines += ["2", name(i)]
        elif phase == "change":
            choice = {1: "2", 2: "2", 3: "3"}[kind]
            lines += ["3", name(i), choice, "7"]
        elif phase == "delete":
            lines += ["6", name(i)]
    if phase == "list":
        lines += ["4"]
    elif phase == "save":
        lines += ["5", "bench-table.txt"]
    return ("\n".join(lines) + "\n").encode("cp949") if lines else b""


def run_once(launcher, program, data, folder):
    """(seconds, peak resident KiB) of one run, started by the launcher."""
    with tempfile.TemporaryFile(dir=folder) as stdin:
        stdin.write(data)
        stdin.seek(0)
        start = time.perf_counter()
        result = subprocess.run([launcher, program], stdin=stdin,
                                stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, cwd=folder,
                                env=dict(os.environ, LC_ALL="ko_KR.CP949"))
        elapsed = time.perf_counter() - start
    if result.returncode != 0:
        raise SystemExit("program failed with status %d" % result.returncode)
    peak = int(result.stderr.split()[-1])
    return elapsed, peak


def measure(launcher, program, count, repeats):
    inputs = [phase_input(phase, count) for phase in PHASES]
    with tempfile.TemporaryDirectory() as folder:
        times = []
        peak = 0
        for upto in range(len(PHASES) + 1):
            data = b"".join(inputs[:upto]) + b"q\n"
            runs = [run_once(launcher, program, data, folder) for _ in range(repeats)]
            times.append(min(seconds for seconds, _ in runs))
            peak = max(peak, max(kb for _, kb in runs))
    print("%d employees:" % count)
    print("  %-8s %9.1f ms" % ("start", times[0] * 1000))
    for i, phase in enumerate(PHASES):
        print("  %-8s %9.1f ms" % (phase, (times[i + 1] - times[i]) * 1000))
    print("  %-8s %9.1f ms" % ("total", times[-1] * 1000))
    print("  peak memory %d KiB" % peak)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("launcher")
    parser.add_argument("--sizes", default="1000,10000")
    parser.add_argument("--repeats", type=int, default=5)
    args = parser.parse_args()
    for count in (int(size) for size in args.sizes.split(",")):
        measure(os.path.abspath(args.launcher), os.path.abspath(args.program),
                count, args.repeats)


if __name__ == "__main__":
    main()
