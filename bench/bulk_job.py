"""Times one bulk job done by the program and by the sqlite3 shell.

The job: add N employees (a third of each kind), list them all, save the
table to a file, search each by name, change each one's salary or days
worked, delete each, quit. The deletions run in insertion order, in reverse
order and in a random order, since a register that is cheap to shrink at
one end only would look well on the first alone. The same job is given to
the sqlite3 shell on a table with an index on name, which is what a user
with a long list might take instead. The floor is `cat` of the program's
input and output through the same pipe. Each is run several times in turn
and the medians are reported with the ratios; the sqlite3 shell, which takes
minutes at a million employees, runs only until its runs of one size have
taken --peer-seconds (once at least). Then the program's peak resident
memory per employee, and its start-up time beside that of /bin/true and of
`sqlite3 :memory: .quit`, for this build and, given --package-program, for
the Debian package's build (its hardening flags bind every symbol at start).

At --job-size employees, the same job (random deletions) through pipes that
speak UTF-8 (LC_ALL=C.UTF-8, so the program converts both ways) beside the
raw CP949 job, each with its output drained by `cat` (the outputs compared
once first); and on a register file (--database=FILE --create, a new file
each run) beside the job in memory, with the bytes on disk per employee of
a register that holds them. Last, the time to open a register of
--open-size employees (its check included) and quit.

Unless said otherwise both programs run with LC_ALL=ko_KR.CP949, a Korean
legacy locale, so that the program's streams stay raw code page 949
whatever the caller's locale.

With --figures FILE the headline ratios are added to FILE for the closing
table of `make bench` (figures.py).

usage: bulk_job.py PROGRAM PEAK_MEMORY START_TIME [--sizes 100000,1000000]
       [--orders insertion,reverse,random] [--runs 3] [--peer-seconds 60]
       [--job-size 100000] [--open-size 1000000] [--package-program PATH]
       [--figures FILE]
(PEAK_MEMORY and START_TIME are the helpers built beside the program.)
"""

import argparse
import os
import random
import shutil
import statistics
import subprocess
import tempfile
import time

from figures import Figures

KINDS = ["일반직", "임시직", "세일즈"]
ENVIRONMENT = dict(os.environ, LC_ALL="ko_KR.CP949")
UTF8_ENVIRONMENT = dict(os.environ, LC_ALL="C.UTF-8")
# What the program's figures are held to, as ratios to its peers' taken in
# the same run; the machine's speed cancels out of each.
SQLITE_TARGET = 0.07
FLOOR_TARGET = 2.0
UTF8_TARGET = 1.3
START_TARGET = 0.9
BYTES_TARGET = 110
REGISTER_TARGET = 8


def names(count):
    # 9 bytes in CP949, the longest name the add dialogue keeps, and unique
    # up to ten million.
    return ["사%07d" % i for i in range(count)]


def deletion_order(count, order):
    doomed = names(count)
    if order == "reverse":
        doomed.reverse()
    elif order == "random":
        # Drawn as the team's peer_job.py draws it, so both time the same
        # deletions.
        doomed = random.Random(7).sample(doomed, len(doomed))
    return doomed


def program_input(count, order):
    parts = []
    for i, name in enumerate(names(count)):
        kind = i % 3 + 1
        figures = "%d\n" % (100 + i % 50)
        if kind == 3:
            figures += "%d\n" % (i % 7)
        parts.append("1\n%d\n%s\n000000-0000000\n서울시 중구\n2007 3 5\n%s"
                     % (kind, name, figures))
    parts.append("4\n5\nsaved.txt\n")
    parts += ["2\n%s\n" % name for name in names(count)]
    for i, name in enumerate(names(count)):
        # Choice 2 changes a regular or sales salary, or temporary days.
        parts.append("3\n%s\n2\n%d\n" % (name, 200 + i % 9))
    parts += ["6\n%s\n" % name for name in deletion_order(count, order)]
    parts.append("q\n")
    return "".join(parts).encode("cp949")


def sqlite_input(count, order):
    pay = ("case kind when '일반직' then salary"
           " when '임시직' then days * (select wage from rate)"
           " else cast(volume * (select commission from rate) + salary as int)"
           " end")
    listing = ("select printf('[%%2d] %%-6s %%-6s %%-14s %%-24s"
               " %%-4d.%%-2d.%%-2d  %%4d만원', rowid - 1, kind, name, rn, addr,"
               " y, m, d, %s) from emp order by rowid;" % pay)
    lines = [
        "create table rate(wage integer, commission real);",
        "insert into rate values (1, 1.3);",
        "create table emp(kind text, name text, rn text, addr text,"
        " y int, m int, d int, salary int, days int, volume int);",
        "create index emp_name on emp(name);",
    ]
    for i, name in enumerate(names(count)):
        kind = i % 3
        figure = 100 + i % 50
        salary, days, volume = ((figure, 0, 0), (0, figure, 0),
                                (figure, 0, i % 7))[kind]
        lines.append("insert into emp values ('%s', '%s', '000000-0000000',"
                     " '서울시 중구', 2007, 3, 5, %d, %d, %d);"
                     % (KINDS[kind], name, salary, days, volume))
    lines += [listing, ".output saved.txt", listing, ".output stdout"]
    first = "rowid = (select min(rowid) from emp where name = '%s')"
    for name in names(count):
        lines.append("select printf('%%-6s %%-6s %%-14s %%-24s %%4d', kind,"
                     " name, rn, addr, %s) from emp where name = '%s'"
                     " order by rowid limit 1;" % (pay, name))
    for i, name in enumerate(names(count)):
        column = "days" if i % 3 == 1 else "salary"
        lines.append("update emp set %s = %d where %s;"
                     % (column, 200 + i % 9, first % name))
    lines += ["delete from emp where %s;" % (first % name)
              for name in deletion_order(count, order)]
    return "\n".join(lines).encode("utf-8")


def timed(command, data, folder, env=ENVIRONMENT):
    start = time.perf_counter()
    result = subprocess.run(command, input=data, cwd=folder, env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    if result.returncode != 0:
        raise SystemExit("%s failed with status %d"
                         % (command[0], result.returncode))
    return time.perf_counter() - start, result.stdout


def peak_kib(launcher, program, data, folder):
    result = subprocess.run([launcher, program], input=data, cwd=folder,
                            env=ENVIRONMENT, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE)
    return int(result.stderr.split()[-1])


def measure(program, count, order, runs, sqlite, peer_seconds, figures):
    data = program_input(count, order)
    with tempfile.TemporaryDirectory() as folder:
        _, output = timed([program], data, folder)
        with open(os.path.join(folder, "in"), "wb") as f:
            f.write(data)
        with open(os.path.join(folder, "out"), "wb") as f:
            f.write(output)
        commands = {"program": ([program], data),
                    "io-floor": (["sh", "-c", "cat in; cat out"], b"")}
        if sqlite:
            commands["sqlite3+index"] = ([sqlite, ":memory:"],
                                         sqlite_input(count, order))
        times = {what: [] for what in commands}
        for _ in range(runs):
            for what, (command, given) in commands.items():
                if (what == "sqlite3+index" and times[what]
                        and sum(times[what]) >= peer_seconds):
                    continue
                times[what].append(timed(command, given, folder)[0])
    median = {what: statistics.median(t) for what, t in times.items()}
    to_sqlite = median["program"] / median["sqlite3+index"] if sqlite else None
    to_floor = median["program"] / median["io-floor"]
    line = "%9d  %-9s %9.3f s" % (count, order, median["program"])
    if sqlite:
        line += " %9.3f s %7.3f %2d" % (median["sqlite3+index"], to_sqlite,
                                        len(times["sqlite3+index"]))
    else:
        line += " %11s %7s %2s" % ("-", "-", "-")
    line += " %8.3f s %6.2f" % (median["io-floor"], to_floor)
    print(line, flush=True)
    figures.record("program / sqlite3+index, %d, %s" % (count, order),
                   to_sqlite, SQLITE_TARGET)
    figures.record("program / io-floor, %d, %s" % (count, order), to_floor,
                   FLOOR_TARGET)


def drained(program, data, folder, env):
    """Seconds of a run whose output goes through a pipe that `cat` drains
    into /dev/null, so that what reads it costs the same per byte whatever
    the job writes."""
    with tempfile.NamedTemporaryFile(dir=folder) as given:
        given.write(data)
        given.flush()
        start = time.perf_counter()
        subprocess.run(["sh", "-c", '"$0" < "$1" | cat > /dev/null',
                        program, given.name], cwd=folder, env=env,
                       stderr=subprocess.DEVNULL, check=True)
        return time.perf_counter() - start


def encoding_job(program, count, runs):
    """Median seconds of the job through raw CP949 pipes and through UTF-8
    ones, taken in turn."""
    cp949 = program_input(count, "random")
    utf8 = cp949.decode("cp949").encode("utf-8")
    with tempfile.TemporaryDirectory() as folder:
        # A job cut short by a conversion gone wrong would look fast.
        raw_output = timed([program], cp949, folder)[1]
        output = timed([program], utf8, folder, UTF8_ENVIRONMENT)[1]
        if output.decode("utf-8") != raw_output.decode("cp949"):
            raise SystemExit("the job's output through UTF-8 pipes is "
                             "not its output through CP949 ones")
        raw, converted = [], []
        for _ in range(runs):
            raw.append(drained(program, cp949, folder, ENVIRONMENT))
            converted.append(drained(program, utf8, folder,
                                     UTF8_ENVIRONMENT))
    return statistics.median(raw), statistics.median(converted)


def adds_only(count):
    return program_input(count, "insertion").split(b"4\n5\nsaved.txt\n")[0]


def register_job(program, count, runs):
    """The job in memory and on a new register file: medians and ratio."""
    data = program_input(count, "random")
    with tempfile.TemporaryDirectory() as folder:
        memory, kept = [], []
        for run in range(runs):
            memory.append(timed([program], data, folder)[0])
            kept.append(timed([program, "--database=reg%d.db" % run,
                               "--create"], data, folder)[0])
    return statistics.median(memory), statistics.median(kept)


def register_size(program, count):
    """Bytes on disk per employee of a register holding `count`."""
    with tempfile.TemporaryDirectory() as folder:
        timed([program, "-d", "reg.db", "--create"], adds_only(count) + b"q\n",
              folder)
        size = sum(os.path.getsize(os.path.join(folder, name))
                   for name in os.listdir(folder))
    return size / count


def open_time(program, count, runs):
    """Seconds to open a register of `count` employees and quit, and to
    make it through the program."""
    with tempfile.TemporaryDirectory() as folder:
        made, _ = timed([program, "-d", "reg.db", "--create"],
                        adds_only(count) + b"q\n", folder)
        opened = statistics.median(timed([program, "reg.db"], b"q\n",
                                         folder)[0] for _ in range(runs))
    return opened, made


def bytes_per_employee(program, launcher, count):
    data = program_input(count, "insertion")
    with tempfile.TemporaryDirectory() as folder:
        start = peak_kib(launcher, program, b"q\n", folder)
        peak = peak_kib(launcher, program, data, folder)
    return peak, (peak - start) * 1024 / count


def start_ups(timer, commands, rounds=5, runs=100):
    """Milliseconds from start to exit of each command, with `q` through a
    pipe: the median of rounds that take the commands in turn, each round
    the median of `runs` starts, so a slow spell of the machine falls on
    all of them alike."""
    medians = {what: [] for what in commands}
    for _ in range(rounds):
        for what, command in commands.items():
            result = subprocess.run([timer, str(runs), "q\n"] + command,
                                    env=ENVIRONMENT, stdout=subprocess.PIPE,
                                    check=True)
            medians[what].append(float(result.stdout))
    return {what: statistics.median(m) for what, m in medians.items()}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("launcher")
    parser.add_argument("timer")
    parser.add_argument("--sizes", default="100000,1000000")
    parser.add_argument("--orders", default="insertion,reverse,random")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--peer-seconds", type=float, default=60)
    parser.add_argument("--job-size", type=int, default=100000)
    parser.add_argument("--open-size", type=int, default=1000000)
    parser.add_argument("--package-program")
    parser.add_argument("--figures")
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    figures = Figures(args.figures)
    sqlite = shutil.which("sqlite3")
    if not sqlite:
        print("sqlite3 is not installed: the job is timed without it")
    sizes = [int(size) for size in args.sizes.split(",")]

    print("Bulk job, medians of %d runs (the sqlite3 shell's of the runs "
          "counted after its ratio; deletion order as given):" % args.runs)
    print("%9s  %-9s %11s %11s %7s %2s %10s %6s" % (
        "employees", "order", "program", "sqlite3+ix", "ratio", "n",
        "io-floor", "ratio"))
    for count in sizes:
        for order in args.orders.split(","):
            measure(program, count, order, args.runs, sqlite,
                    args.peer_seconds, figures)

    print("Peak memory of the job:")
    for count in sizes:
        peak, per_employee = bytes_per_employee(
            program, os.path.abspath(args.launcher), count)
        print("%9d employees: %d KiB, %.0f bytes per employee above start-up"
              % (count, peak, per_employee))
    figures.record("bytes per employee, %d" % count, per_employee,
                   BYTES_TARGET)

    count = args.job_size
    print("The job (random deletions) of %d employees, medians of %d runs:"
          % (count, args.runs))
    raw, converted = encoding_job(program, count, args.runs)
    print("  CP949 pipes %8.3f s   UTF-8 pipes %8.3f s   ratio %5.2f"
          % (raw, converted, converted / raw), flush=True)
    figures.record("UTF-8 job / CP949 job, %d" % count, converted / raw,
                   UTF8_TARGET)
    memory, kept = register_job(program, count, args.runs)
    print("  in memory   %8.3f s   register    %8.3f s   ratio %5.2f   "
          "%.0f B on disk per employee" % (memory, kept, kept / memory,
                                           register_size(program, count)),
          flush=True)
    figures.record("--database job / in-memory job, %d" % count,
                   kept / memory, REGISTER_TARGET)
    opened, made = open_time(program, args.open_size, args.runs)
    print("Opening a register of %d employees and quitting: %.3f s "
          "(made by the program's adds in %.1f s)" % (args.open_size, opened,
                                                      made))

    print("Start-up through a pipe, medians of 5 rounds of 100 runs:")
    timer = os.path.abspath(args.timer)
    builds = {"employee-manager": [program]}
    package = args.package_program
    if package and os.path.exists(package):
        builds["packaged build"] = [os.path.abspath(package)]
    elif package:
        print("  %s is not built (make package): its start-up is not "
              "timed" % package)
    commands = dict(builds, **{"/bin/true": ["/bin/true"]})
    if sqlite:
        commands["sqlite3 :memory: .quit"] = [sqlite, ":memory:", ".quit"]
    times = start_ups(timer, commands)
    for what, milliseconds in times.items():
        print("  %-24s %7.3f ms" % (what, milliseconds))
    peer = times.get("sqlite3 :memory: .quit")
    for what, name in (("employee-manager", "make build"),
                       ("packaged build", "package build")):
        if what == "packaged build" and not package:
            continue
        figures.record("start-up / sqlite3's, %s" % name,
                       times[what] / peer if what in times and peer else None,
                       START_TARGET)


if __name__ == "__main__":
    main()
