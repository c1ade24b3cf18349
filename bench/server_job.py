"""Times the register on a PostgreSQL server against a register file.

On a throwaway cluster of its own (tests/support/pg_cluster.py: a Unix
socket, fsync off, so the figures are the program's and the protocol's,
not a disk's):

- the bulk job of bulk_job.py (add N, list, save, search each, change each,
  delete each in a random order) with --server --create on a new schema,
  beside the same job with --database --create on a new file; medians;
- N clerks at once (1, 4, 16 by default) on one register of 50 employees,
  each typing one dialogue at a time and waiting for the menu before the
  next, as a person does (so each change is its own transaction): half
  searches, half salary changes of a random employee. Reported: dialogues
  per second over all clerks, the share of changes refused as stale (the
  employee changed by another clerk between search and change), and the
  lost updates: the rows' versions must have moved on by exactly the number
  of changes that were confirmed.

With --figures FILE the ratio of the bulk job is added to FILE for the
closing table of `make bench` (figures.py); it has no target.

usage: server_job.py PROGRAM [--size 100000] [--runs 3] [--clerks 1,4,16]
       [--dialogues 400] [--figures FILE]
"""

import argparse
import os
import random
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "support"))
sys.path.insert(0, HERE)
import bulk_job  # noqa: E402
import harness  # noqa: E402
import pg_cluster  # noqa: E402
from figures import Figures  # noqa: E402

ENVIRONMENT = dict(os.environ, LC_ALL="ko_KR.CP949")
SHARED = 50
MENU = harness.cp949(harness.MENU)
STALE = harness.cp949("다른 사용자가 그 사이에 이 사원의 정보를 바꾸었거나 "
                      "삭제했습니다. \n")


def bulk(program, cluster, count, runs):
    data = bulk_job.program_input(count, "random")
    kept, served = [], []
    with tempfile.TemporaryDirectory() as folder:
        for run in range(runs):
            kept.append(bulk_job.timed(
                [program, "--database=reg%d.db" % run, "--create"], data,
                folder)[0])
            served.append(bulk_job.timed(
                [program, "--server=" + cluster.new_schema(), "--create"],
                data, folder)[0])
    return statistics.median(kept), statistics.median(served)


def clerk(program, register, dialogues, seed, tally):
    rng = random.Random(seed)
    process = subprocess.Popen([program, register], stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, env=ENVIRONMENT)
    seen = b""

    def menu():
        nonlocal seen
        while not seen.endswith(MENU):
            chunk = process.stdout.read1(65536)
            if not chunk:
                raise SystemExit("a clerk's run ended early")
            seen += chunk
        shown, seen = seen, b""
        return shown

    menu()
    changes = refused = 0
    for _ in range(dialogues):
        name = ("사%07d" % rng.randrange(SHARED)).encode("cp949")
        if rng.random() < 0.5:
            typed = b"2\n" + name + b"\n"
        else:
            typed = b"3\n" + name + b"\n2\n%d\n" % rng.randrange(100, 999)
            changes += 1
        process.stdin.write(typed)
        process.stdin.flush()
        if STALE in menu():
            refused += 1
    process.communicate(b"q\n")
    tally.append((changes, refused))


def clerks(program, cluster, count, dialogues):
    register = "--server=" + cluster.new_schema()
    subprocess.run([program, register, "--create"], check=True,
                   input=bulk_job.adds_only(SHARED) + b"q\n",
                   stdout=subprocess.DEVNULL, env=ENVIRONMENT)
    tally = []
    threads = [threading.Thread(target=clerk, args=(program, register,
                                                    dialogues, seed, tally))
               for seed in range(count)]
    start = time.perf_counter()
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    elapsed = time.perf_counter() - start
    changes = sum(c for c, _ in tally)
    refused = sum(r for _, r in tally)
    moved = int(cluster.sql("SELECT sum(version - 1) FROM employee",
                            schema=register.rsplit("=", 1)[1]))
    return count * dialogues / elapsed, changes, refused, \
        (changes - refused) - moved


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--size", type=int, default=100000)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--clerks", default="1,4,16")
    parser.add_argument("--dialogues", type=int, default=400)
    parser.add_argument("--figures")
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    figures = Figures(args.figures)
    what = "--server job / --database job, %d" % args.size
    bin_folder = pg_cluster.find()
    if not bin_folder:
        print("PostgreSQL is not installed: the register on a server is not "
              "timed (tools/ensure-deps.sh bench installs it)")
        figures.record(what, None)
        return 0
    cluster = pg_cluster.Cluster(bin_folder)
    try:
        cluster.start()
        print("The job (random deletions) of %d employees, medians of %d "
              "runs:" % (args.size, args.runs))
        kept, served = bulk(program, cluster, args.size, args.runs)
        print("  --database %8.3f s   --server %8.3f s   ratio %5.2f" %
              (kept, served, served / kept), flush=True)
        figures.record(what, served / kept)
        print("Clerks at once on one register of %d employees, %d dialogues "
              "each (half searches, half changes):" % (SHARED,
                                                        args.dialogues))
        print("%7s %14s %9s %9s %13s" % ("clerks", "dialogues/s", "changes",
                                         "refused", "lost updates"))
        for count in (int(c) for c in args.clerks.split(",")):
            rate, changes, refused, lost = clerks(program, cluster, count,
                                                  args.dialogues)
            print("%7d %14.0f %9d %8.1f%% %13d" % (
                count, rate, changes, 100.0 * refused / max(changes, 1),
                lost), flush=True)
    finally:
        cluster.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
