"""The register kept in a file (-d FILE), and on a PostgreSQL server
(--server=CONNINFO), against the register of one run.

The checks that hold for every store run once per store, from one table
(STORES): a register file, and a register in a schema of its own on a
throwaway cluster that this runner starts and removes (skipped, and said
so, only where PostgreSQL is not installed).

- Random sessions cut at a menu and run as two runs on one file give the
  output of one run in memory (the second from its banner on), and the same
  saved table.
- A bulk script killed with SIGKILL at random writes of the file leaves a
  register that lists exactly the first k employees it added; --create
  killed so leaves no register or a whole one, and --create again works.
- Two clerks adding at once both keep every employee; a change or deletion
  of an employee the other clerk changed or deleted meanwhile is refused.
- Files that are no register, another program's SQLite file, a newer
  schema, a missing file without --create and a read-only file are refused
  with status 1 and left byte for byte as they were, nothing made beside
  them; a write that fails (the disk full) is told and keeps nothing.
- Option 5 refuses the register's own files; the files are the user's alone.
- --export=csv reads back with Python's csv module, pays included.
- On the server: a database without the tables, a newer schema, a password
  in the connection string, a server that cannot be reached and a clerk
  without rights are refused clearly; a clerk with the rights the manual
  grants works; names with quotes and backslashes are only names.

The Windows build runs under wine (--windows, --wrapper): CR LF typed and
expected, the kills, the read-only file and the failed writes left out
(they need strace, signals and users of Linux), the CSV's byte order mark
expected, and a run with the system's winsqlite3.dll missing refused.

usage: register_files.py [--windows] [--wrapper "CMD ARGS"] PROGRAM
                         [--sessions N] [--seed S]
"""

import argparse
import csv
import io
import os
import random
import re
import shlex
import shutil
import signal
import sqlite3
import stat
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "support"))
import harness  # noqa: E402
import pg_cluster  # noqa: E402

TIMEOUT_SECONDS = 60
ENVIRONMENT = harness.ENVIRONMENT
# What runs the program (wine for the Windows build), and whether its line
# ends are CR LF; set by main().
WRAPPER = []
WINDOWS = False


def ends(data):
    """Line ends as the program under test reads and writes them."""
    return data.replace(b"\n", b"\r\n") if WINDOWS else data


def text(words):
    return ends(harness.cp949(words))


def stale():
    return text("다른 사용자가 그 사이에 이 사원의 정보를 바꾸었거나 "
                "삭제했습니다. \n")
NAMES = ["홍길동", "홍길동", "김", "", "이영희", "박", "가나다라마", "O'Neil",
         "x');--", "a\\b'\\"]


class FileStore:
    """A register file in the case's folder."""
    name = "file"
    # The call each write of the register makes, where a kill lands.
    write_call = "pwrite64"

    def new(self, folder, file_name="reg.db"):
        """The arguments that open a new register, and those that make it."""
        return [file_name], ["-d", file_name, "--create"]

    def changes_kept(self, folder, register):
        """How many changes the register's rows have been through."""
        with sqlite3.connect(os.path.join(folder, register[0])) as db:
            kept = db.execute("SELECT sum(version - 1) FROM employee")
            return kept.fetchone()[0]


class ServerStore:
    """A register in a schema of its own on the test cluster."""
    name = "server"
    write_call = "sendto"

    def __init__(self, cluster):
        self.cluster = cluster

    def new(self, folder, file_name=None):
        opened = ["--server=" + self.cluster.new_schema()]
        return opened, opened + ["--create"]

    def changes_kept(self, folder, register):
        return int(self.cluster.sql("SELECT sum(version - 1) FROM employee",
                                    schema=register[0].rsplit("=", 1)[1]))


STORES = [FileStore()]
# Each fits every answer it may be given to, so no answer runs into the next.
TEXTS = ["000000-0000000", "", "서울", "부산 해운대구", "x" * 19]


def run(program, arguments, typed, folder, env=None, prefix=()):
    return subprocess.run(list(prefix) + WRAPPER + [program] + arguments,
                          input=ends(typed), capture_output=True, cwd=folder,
                          env=env or ENVIRONMENT, timeout=TIMEOUT_SECONDS)


def listed(program, folder, register=("reg.db",)):
    """The names the table of the register `register` opens lists, in
    order."""
    result = run(program, list(register), b"4\nq\n", folder)
    assert result.returncode == 0, result.stderr
    rows = result.stdout.split(b"\n[")[1:]
    return [row.split(b"] ", 1)[1][7:].split(b" ", 1)[0].decode("cp949")
            for row in rows]


def line(rng, pool):
    return rng.choice(pool).encode("cp949") + b"\n"


def figure(rng):
    return str(rng.choice([0, 1, 3, 20, 150, -3, 2147483647,
                           -2147483648])).encode() + b"\n"


# The changes each kind offers, by the choice that picks them.
OFFERS = {1: "12", 2: "123", 3: "1234"}


def action(rng, kinds):
    """One menu choice and exactly the answers it reads, as typed, so that
    the next choice comes at the menu; `kinds` is the register's kinds by
    name in the order added, as the dialogues leave it."""
    choice = rng.choice("1111222333456")
    name = rng.choice(NAMES)
    typed = name.encode("cp949") + b"\n"
    found = next((i for i, (n, _) in enumerate(kinds) if n == name), None)
    if choice == "1":
        kind = rng.choice([1, 2, 3])
        kinds.append((name, kind))
        return (b"1\n%d\n" % kind + typed + line(rng, TEXTS) +
                line(rng, TEXTS) + b"2007 %d 21\n" % rng.randrange(1, 13) +
                figure(rng) + (figure(rng) if kind == 3 else b""))
    if choice == "3":
        if found is None:
            return b"3\n" + typed
        offer = rng.choice(OFFERS[kinds[found][1]])
        return (b"3\n" + typed + offer.encode() + b"\n" +
                (line(rng, TEXTS) if offer == "1" else figure(rng)))
    if choice == "5":
        return b"5\nout.txt\n"
    if choice == "4":
        return b"4\n"
    if choice == "6" and found is not None:
        del kinds[found]
    return choice.encode() + b"\n" + typed


def check_two_runs(program, store, sessions, first_seed):
    failures = []
    for seed in range(first_seed, first_seed + sessions):
        rng = random.Random(seed)
        kinds = []
        actions = [action(rng, kinds) for _ in range(rng.randrange(2, 30))]
        cut = rng.randrange(1, len(actions))
        first, second = b"".join(actions[:cut]), b"".join(actions[cut:])
        with tempfile.TemporaryDirectory() as memory, \
                tempfile.TemporaryDirectory() as kept:
            opened, made = store.new(kept)
            one = run(program, [], first + second + b"q\n", memory)
            part1 = run(program, made, first + b"q\n", kept)
            part2 = run(program, opened, second + b"q\n", kept)
            # The first run ends at the menu it quits from, where the second
            # begins after its banner.
            joined = (part1.stdout[:-len(text(harness.CLOSING))] +
                      part2.stdout[len(text(harness.BANNER + harness.MENU)):])
            what = "seed %d, cut at %d" % (seed, cut)
            if (part1.returncode, part2.returncode) != (one.returncode,) * 2:
                failures.append("%s: status %d and %d, in one run %d" %
                                (what, part1.returncode, part2.returncode,
                                 one.returncode))
            if not part1.stdout.endswith(text(harness.CLOSING)) or \
                    joined != one.stdout:
                failures.append("%s: %s" % (what, harness.first_difference(
                    one.stdout, joined)))
            if part1.stderr + part2.stderr != one.stderr:
                failures.append("%s: standard error %r, in one run %r" %
                                (what, part1.stderr + part2.stderr,
                                 one.stderr))
            saved = [os.path.exists(os.path.join(f, "out.txt")) and
                     open(os.path.join(f, "out.txt"), "rb").read()
                     for f in (memory, kept)]
            if saved[0] != saved[1]:
                failures.append("%s: the saved tables differ" % what)
    return failures


def bulk_adds(count, prefix="사"):
    return "".join("1\n1\n%s%05d\n000000-0000000\n서울\n2007 3 5\n150\n" %
                   (prefix, i) for i in range(count)).encode("cp949")


def type_in_pieces(stream, typed, rng):
    """Writes `typed` a few lines at a time, until the reader is gone."""
    try:
        at = 0
        while at < len(typed):
            piece = rng.randrange(1, 3000)
            stream.write(typed[at:at + piece])
            stream.flush()
            at += piece
        stream.close()
    except (BrokenPipeError, ValueError):
        pass


def check_kills(program, store, kills, seed):
    """SIGKILL at a random write of the register file, or send to the
    server, mid-commit; the register then holds a prefix of what was added,
    and its files are the user's alone."""
    failures = []
    rng = random.Random(seed)
    count = 400
    names = ["사%05d" % i for i in range(count)]
    typed = bulk_adds(count) + b"q\n"
    # The sanitizers' leak check cannot run under ptrace.
    env = dict(ENVIRONMENT, ASAN_OPTIONS="detect_leaks=0")
    with tempfile.TemporaryDirectory() as folder:
        log = folder + ".log"
        whole, made = store.new(folder, "whole.db")
        run(program, made, b"q\n", folder)
        writes = strace_count(program, whole, typed, folder, env, log,
                              store.write_call)
        for kill in range(kills):
            register = "reg%d.db" % kill
            opened, made = store.new(folder, register)
            run(program, made, b"q\n", folder)
            at = rng.randrange(1, writes + 1)
            process = subprocess.Popen(
                ["strace", "-o", os.devnull, "-e", "trace=" + store.write_call,
                 "-e", "inject=%s:signal=SIGKILL:when=%d" % (store.write_call,
                                                            at),
                 program] + opened, stdin=subprocess.PIPE,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                cwd=folder, env=env)
            # Typed in pieces, so that the program waits for input, and
            # commits, at many points of the job.
            type_in_pieces(process.stdin, typed, random.Random(at))
            process.wait(timeout=TIMEOUT_SECONDS)
            for suffix in ("", "-wal", "-shm"):
                path = os.path.join(folder, register + suffix)
                if os.path.exists(path) and \
                        stat.S_IMODE(os.stat(path).st_mode) != 0o600:
                    failures.append("%s has rights %o" % (
                        register + suffix, os.stat(path).st_mode))
            found = listed(program, folder, opened)
            if found != names[:len(found)]:
                failures.append("killed at write %d: not a prefix: %r" %
                                (at, found[:5]))
    return failures


def check_killed_create(program, kills, seed):
    """SIGKILL at a random write of --create: no register is left, or a
    whole one, and the next --create makes or opens it."""
    failures = []
    rng = random.Random(seed)
    env = dict(ENVIRONMENT, ASAN_OPTIONS="detect_leaks=0")
    with tempfile.TemporaryDirectory() as folder:
        writes = strace_count(program, ["-d", "first.db", "--create"],
                              b"q\n", folder, env, folder + ".log")
        for kill in range(kills):
            register = "reg%d.db" % kill
            at = rng.randrange(1, writes + 1)
            subprocess.run(["strace", "-o", os.devnull, "-e", "trace=pwrite64",
                            "-e", "inject=pwrite64:signal=SIGKILL:when=%d" % at,
                            program, "-d", register, "--create"],
                           input=b"q\n", capture_output=True, cwd=folder,
                           env=env, timeout=TIMEOUT_SECONDS)
            if os.path.exists(os.path.join(folder, register)):
                opened = run(program, [register], b"4\nq\n", folder)
                if opened.returncode != 0:
                    failures.append("killed at write %d of %d: %r" % (
                        at, writes, opened.stderr))
            again = run(program, ["-d", register, "--create"], b"4\nq\n",
                        folder)
            leftovers = [name for name in os.listdir(folder)
                         if name.startswith(register + "-")]
            if again.returncode != 0 or leftovers:
                failures.append("--create after a kill at write %d: %d, %r, "
                                "%r" % (at, again.returncode, again.stderr,
                                        leftovers))
    return failures


def strace_count(program, arguments, typed, folder, env, log,
                 call="pwrite64"):
    """How many times a run makes the call `call`."""
    subprocess.run(["strace", "-o", log, "-e", "trace=" + call, program] +
                   arguments, input=typed, stdout=subprocess.DEVNULL,
                   cwd=folder, env=env, timeout=TIMEOUT_SECONDS, check=True)
    with open(log) as f:
        count = sum(1 for entry in f if entry.startswith(call + "("))
    os.remove(log)
    return count


def start(program, folder, arguments):
    return subprocess.Popen(WRAPPER + [program] + arguments,
                            stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            cwd=folder, env=ENVIRONMENT)


def read_until(process, expected):
    """Output up to `expected`, which must come."""
    seen = b""
    while expected not in seen:
        chunk = process.stdout.read1(4096)
        if not chunk:
            raise harness.Failed("never saw %r in %r" % (expected, seen[-200:]))
        seen += chunk
    return seen


def check_two_clerks(program, store):
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        register, made = store.new(folder)
        run(program, made, b"q\n", folder)
        clerks = [start(program, folder, register) for _ in range(2)]
        outputs = [None, None]

        def finish(i, typed):
            outputs[i] = clerks[i].communicate(ends(typed),
                                               timeout=TIMEOUT_SECONDS)

        threads = [threading.Thread(target=finish,
                                    args=(i, bulk_adds(150, "가나"[i]) +
                                          b"q\n")) for i in range(2)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        for i in range(2):
            if clerks[i].returncode != 0 or outputs[i][1]:
                failures.append("clerk %d: status %d, %r" % (
                    i, clerks[i].returncode, outputs[i][1]))
        found = listed(program, folder, register)
        for prefix in "가나":
            own = [name for name in found if name.startswith(prefix)]
            if own != ["%s%05d" % (prefix, i) for i in range(150)]:
                failures.append("clerk %s's employees: %d of 150, in order: "
                                "%s" % (prefix, len(own), own == sorted(own)))
        if len(found) != 300:
            failures.append("%d employees after two clerks added 300" %
                            len(found))

        # One clerk is about to change 가00001 when the other deletes him,
        # or changes his salary; the change must not land.
        for meanwhile in ("6\n가00001\nq\n", "3\n가00002\n2\n999\nq\n"):
            target = meanwhile.split("\n")[1]
            clerk = start(program, folder, register)
            clerk.stdin.write(ends(b"3\n" + target.encode("cp949") + b"\n1\n"))
            clerk.stdin.flush()
            read_until(clerk, harness.cp949("변경주소 >>"))
            other = run(program, register, meanwhile.encode("cp949"), folder)
            out, err = clerk.communicate(text("제주\nq\n"),
                                         timeout=TIMEOUT_SECONDS)
            if stale() not in out or clerk.returncode != 0 or err:
                failures.append("a change after the other clerk's %r: "
                                "status %d, %r" % (meanwhile[:1],
                                                   clerk.returncode,
                                                   out[-200:]))
            if other.returncode != 0:
                failures.append("the other clerk: %r" % other.stderr)
            table = run(program, register, b"4\nq\n", folder).stdout
            if harness.cp949("제주") in table:
                failures.append("the refused change was kept")
    return failures


def check_crossing_scripts(program, store):
    """Two scripts change the same employees at once, one from the first
    and one from the last, each change in a group of its script's: both
    end well, every change is kept or told stale, and none is lost (the
    rows' versions moved on once for each change confirmed)."""
    failures = []
    count = 200
    with tempfile.TemporaryDirectory() as folder:
        register, made = store.new(folder)
        run(program, made, bulk_adds(count) + b"q\n", folder)
        orders = [range(count), range(count - 1, -1, -1)]
        results = [None, None]

        def change(i):
            typed = "".join("3\n사%05d\n2\n%d\n" % (n, 300 + i)
                            for n in orders[i]) * 2 + "q\n"
            results[i] = run(program, register, typed.encode("cp949"),
                             folder)

        threads = [threading.Thread(target=change, args=(i,))
                   for i in range(2)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        told = 0
        for i, result in enumerate(results):
            told += result.stdout.count(stale())
            if result.returncode != 0 or result.stderr:
                failures.append("script %d: status %d, %r" % (
                    i, result.returncode, result.stderr[:300]))
        kept = store.changes_kept(folder, register)
        if kept != 4 * count - told:
            failures.append("%d changes kept, %d confirmed" % (
                kept, 4 * count - told))
    return failures


def foreign_sqlite(path):
    with sqlite3.connect(path) as db:
        db.execute("create table t(x)")
        db.execute("pragma journal_mode=wal")
    db.close()


def newer_schema(program):
    def make(path):
        folder, name = os.path.split(path)
        run(program, ["-d", name, "--create"], b"q\n", folder)
        db = sqlite3.connect(path)
        db.execute("pragma user_version = 2")
        db.close()
    return make


def damaged(program):
    def make(path):
        folder, name = os.path.split(path)
        run(program, ["-d", name, "--create"], bulk_adds(300) + b"q\n", folder)
        # Every page but the first, which holds the header and the schema.
        size = os.path.getsize(path)
        with open(path, "r+b") as f:
            f.seek(4096)
            f.write(b"\xff" * (size - 4096))
    return make


def text_file(path):
    with open(path, "wb") as f:
        f.write(harness.cp949("[no] [종류] [이름]\n") * 20)


def check_refusals(program):
    failures = []
    cases = [
        ("a missing file", None, "No such file or directory"),
        ("a text file", text_file, r"not an employee register \(not an "
                                   r"SQLite database\)"),
        ("an empty file", lambda path: open(path, "wb").close(),
         r"not an SQLite database"),
        ("another program's SQLite file", foreign_sqlite,
         r"an SQLite database of another kind"),
        ("a damaged register", damaged(program),
         r"damaged: |malformed"),
        ("a newer schema", newer_schema(program),
         r"made by a newer employee-manager \(register version 2\)"),
    ]
    for what, make, reason in cases:
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "reg.db")
            if make:
                make(path)
            before = {name: open(os.path.join(folder, name), "rb").read()
                      for name in os.listdir(folder)}
            result = run(program, ["reg.db"], bulk_adds(1, "김") + b"q\n",
                         folder)
            after = {name: open(os.path.join(folder, name), "rb").read()
                     for name in os.listdir(folder)}
            expected = (b"employee-manager: cannot open register 'reg.db': ")
            if result.returncode != 1 or result.stdout or \
                    not result.stderr.startswith(expected) or \
                    not re.search(reason, result.stderr.decode()):
                failures.append("%s: status %d, %r, %r" % (
                    what, result.returncode, result.stdout[:60],
                    result.stderr))
            if after != before:
                failures.append("%s: the folder was %r, is %r" % (
                    what, sorted(before), sorted(after)))
    return failures


def check_read_only(program):
    """A register its user may not write is refused, never opened for
    reading alone; as root, through a plain user."""
    with tempfile.TemporaryDirectory() as folder:
        os.chmod(folder, 0o755)
        run(program, ["-d", "reg.db", "--create"], bulk_adds(1) +
            b"q\n", folder)
        prefix = []
        if os.geteuid() == 0:
            shutil.copy(program, folder)
            program = os.path.join(folder, os.path.basename(program))
            os.chmod(folder, 0o777)
            prefix = ["setpriv", "--reuid=65534", "--regid=65534",
                      "--clear-groups"]
            os.chmod(os.path.join(folder, "reg.db"), 0o644)
        else:
            os.chmod(os.path.join(folder, "reg.db"), 0o400)
        before = open(os.path.join(folder, "reg.db"), "rb").read()
        result = run(program, ["reg.db"], b"4\nq\n", folder, prefix=prefix)
        expected = (b"employee-manager: cannot open register 'reg.db': "
                    b"Permission denied\n")
        failures = []
        if (result.returncode, result.stdout, result.stderr) != (1, b"",
                                                                  expected):
            failures.append("status %d, %r, %r" % (
                result.returncode, result.stdout[:60], result.stderr))
        if open(os.path.join(folder, "reg.db"), "rb").read() != before or \
                set(os.listdir(folder)) - {os.path.basename(program)} != \
                {"reg.db"}:
            failures.append("changed: %r" % os.listdir(folder))
        return failures


def check_failed_writes(program):
    """Every write of the file failing (a full disk): the changes are told
    lost, with status 1, and the register is as it was."""
    if shutil.which("strace") is None:
        return ["strace is needed"]
    failures = []
    # The sanitizers' leak check cannot run under ptrace.
    env = dict(ENVIRONMENT, ASAN_OPTIONS="detect_leaks=0")
    with tempfile.TemporaryDirectory() as folder:
        run(program, ["-d", "reg.db", "--create"], bulk_adds(1) + b"q\n",
            folder)
        # Opening writes the shared-memory file; only the writes after it
        # fail, counted on a run that only opens.
        opening = strace_count(program, ["reg.db"], b"q\n", folder, env,
                               folder + ".log")
        result = run(program, ["reg.db"],
                     bulk_adds(3, "김") + b"4\nq\n", folder, env=env,
                     prefix=["strace", "-o", os.devnull,
                             "-e", "trace=pwrite64",
                             "-e", "inject=pwrite64:error=ENOSPC:when=%d+" %
                             (opening + 1)])
        told = re.search(rb"employee-manager: cannot write 'reg.db': "
                         rb"database or disk is full(; \d changes were not "
                         rb"kept)?\n", result.stderr)
        if result.returncode != 1 or not told:
            failures.append("status %d, %r" % (result.returncode,
                                                result.stderr))
        if listed(program, folder) != ["사00000"]:
            failures.append("kept: %r" % listed(program, folder))
    return failures


def check_own_files(program):
    """Option 5 never writes over the register or its journal files; with a
    register nothing is unsaved, so q asks nothing."""
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        typed = bulk_adds(1) + b"5\nreg.db\n5\n./reg.db-wal\n5\nreg.db-shm\nq\n"
        result = run(program, ["-d", "reg.db", "--create"], typed, folder)
        refusals = result.stderr.decode().splitlines()
        expected = ["employee-manager: cannot save '%s': is the open "
                    "register's file" % name
                    for name in ("reg.db", "./reg.db-wal", "reg.db-shm")]
        if result.returncode != 1 or refusals != expected:
            failures.append("status %d, %r" % (result.returncode, refusals))
        if listed(program, folder) != ["사00000"]:
            failures.append("the register after the refusals: %r" %
                            listed(program, folder))
        if not WINDOWS and stat.S_IMODE(
                os.stat(os.path.join(folder, "reg.db")).st_mode) != 0o600:
            failures.append("the new register is not the user's alone")
        # A Korean name is spelled on disk as the locale spells file names.
        korean = "사원.db".encode("utf-8" if WINDOWS else "cp949")
        made = run(program, [korean, "--create"], bulk_adds(1) + b"q\n",
                   folder)
        if made.returncode != 0 or korean not in os.listdir(folder.encode()) \
                or listed(program, folder, [korean]) != ["사00000"]:
            failures.append("a Korean name: %d, %r, %r" % (
                made.returncode, made.stderr, os.listdir(folder.encode())))
        # A file left by a --create that was killed is made anew.
        with open(os.path.join(folder, "new.db-creating"), "wb") as f:
            f.write(b"half")
        made = run(program, ["-d", "new.db", "--create"], b"4\nq\n", folder)
        if made.returncode != 0 or os.path.exists(
                os.path.join(folder, "new.db-creating")):
            failures.append("--create over a leftover: %d, %r, %r" % (
                made.returncode, made.stderr, os.listdir(folder)))
    return failures


def check_csv(program, store):
    """--export=csv read back by Python's csv module: every Korean text as
    typed, quoting, the formula guard, empty figures a kind lacks, pay with
    the register's rates; UTF-8 with CR LF and no byte order mark here."""
    failures = []
    typed = ("1\n1\n홍길동\n000000-0000000\n서울, 중구\n2007 3 5\n150\n"
             "1\n2\n=1+2\n\"따옴표\"\n@주소\n2008 11 21\n20\n"
             "1\n3\n-김\n+1\n부산\n-1 -2 -3\n100\n3\n"
             "3\n-김\n4\n2\n3\n=1+2\n3\n7\nq\n").encode("cp949")
    with tempfile.TemporaryDirectory() as folder:
        register, made = store.new(folder)
        run(program, made, typed, folder)
        for env in ((ENVIRONMENT,) if WINDOWS else
                    (ENVIRONMENT, harness.UTF8_ENVIRONMENT)):
            result = run(program, ["--export=csv"] + register, b"", folder,
                         env=env)
            lines = result.stdout.split(b"\r\n")
            mark = b"\xef\xbb\xbf" if WINDOWS else b""
            rows = list(csv.reader(io.StringIO(
                result.stdout[len(mark):].decode("utf-8"), newline="")))
            expected = [
                ["종류", "이름", "주민번호", "주소", "입사일", "기본급여",
                 "일한 날수", "판매량", "급여액"],
                ["일반직", "홍길동", "000000-0000000", "서울, 중구",
                 "2007-03-05", "150", "", "", "150"],
                ["임시직", "'=1+2", '"따옴표"', "'@주소", "2008-11-21", "",
                 "20", "", "140"],
                ["세일즈", "'-김", "'+1", "부산", "-1--2--3", "100", "", "3",
                 "106"],
            ]
            if result.returncode != 0 or result.stderr or rows != expected:
                failures.append("%s: status %d, %r, %r" % (
                    env.get("LC_ALL", env.get("LANG")), result.returncode,
                    result.stderr, rows))
            if lines[-1] != b"" or any(b"\n" in line for line in lines) or \
                    not result.stdout.startswith(mark + "종류".encode()):
                failures.append("%s: not CR LF lines after %r: %r" % (
                    env.get("LC_ALL", env.get("LANG")), mark,
                    result.stdout[:40]))
    return failures


def check_terminal(program, store):
    """At a terminal each change is in the register before the next
    question, and with a register q asks nothing."""
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        register, made = store.new(folder)
        run(program, made, b"q\n", folder)
        env = harness.terminal_environment({"LANG": "ko_KR.CP949"})
        terminal = harness.Terminal(program, env, arguments=register,
                                    folder=folder)
        try:
            terminal.expect(harness.MENU)
            terminal.type("1\n1\n홍길동\n1\n서울\n2007 3 5\n150\n")
            terminal.expect(harness.MENU)
            kept = run(program, ["--export=csv"] + register, b"", folder)
            if "홍길동" not in kept.stdout.decode("utf-8", "replace"):
                failures.append("not in the file at the next question: %r"
                                % kept.stdout)
            terminal.type("q\n")
            terminal.expect(harness.CLOSING)
            status = terminal.status()
        except harness.Failed as error:
            return failures + [str(error)]
        if status != 0 or harness.cp949(harness.QUESTION) in terminal.shown:
            failures.append("q: status %d, asked %r" % (
                status, harness.cp949(harness.QUESTION) in terminal.shown))
    return failures


def check_no_library(program):
    """Without the system's SQLite the register is refused, naming the DLL,
    and nothing is made; a run without one works as ever."""
    env = dict(ENVIRONMENT, WINEDLLOVERRIDES="winsqlite3=d")
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        refused = run(program, ["-d", "reg.db", "--create"], b"q\n", folder,
                      env=env)
        expected = (b"employee-manager: cannot open register 'reg.db': "
                    b"cannot load winsqlite3.dll" + ends(b"\n"))
        if (refused.returncode, refused.stdout, refused.stderr) != (
                1, b"", expected) or os.listdir(folder):
            failures.append("status %d, %r, %r, %r" % (
                refused.returncode, refused.stdout[:60], refused.stderr,
                os.listdir(folder)))
        session = run(program, [], b"4\nq\n", folder, env=env)
        if session.returncode != 0 or session.stderr:
            failures.append("without a register: %d, %r" % (
                session.returncode, session.stderr))
    return failures


def server_refused(result, reason):
    """Why the run refused the server's register, or None when it was not
    refused as `reason` (a pattern) says."""
    expected = b"employee-manager: cannot open the register on the server: "
    if result.returncode != 1 or result.stdout or \
            not result.stderr.startswith(expected) or \
            not re.fullmatch(reason, result.stderr[len(expected):].decode()):
        return "status %d, %r, %r" % (result.returncode, result.stdout[:60],
                                      result.stderr)
    return None


def check_server_refusals(program, cluster):
    """A database without the register's tables, a newer schema, a password
    in the connection string and a server that is not there are refused,
    with status 1 and nothing made; the password is never shown."""
    failures = []
    tables = ("SELECT count(*) FROM pg_tables WHERE schemaname = "
              "current_schema()")
    typed = bulk_adds(1, "김") + b"q\n"
    with tempfile.TemporaryDirectory() as folder:
        # A fresh schema holds no tables, and must hold none after.
        empty = cluster.new_schema()
        newer = cluster.new_schema()
        run(program, ["--server=" + newer, "--create"], b"q\n", folder)
        cluster.sql("UPDATE employee_register SET version = 2",
                    schema=newer.rsplit("=", 1)[1])
        secret = "s3cret-word"
        cases = [
            ("no register", empty,
             r"no employee register in this database \(--create makes "
             r"one\)\n"),
            ("a newer schema", newer,
             r"made by a newer employee-manager \(register version 2\)\n"),
            ("a password", empty + " password=" + secret,
             r"a password in --server is seen by every user of this "
             r"machine; put it in ~/\.pgpass \(or the file PGPASSFILE "
             r"names\) instead\n"),
            ("a password in a URI", "postgresql://%s:%s@/postgres?host=%s" %
             (pg_cluster.SUPERUSER, secret, cluster.folder),
             r"a password in --server .*\n"),
            ("no server", "host=%s/none dbname=postgres" % cluster.folder,
             r'connection to server on socket ".*/none/\.s\.PGSQL\.\d+" '
             r"failed: .*\n"),
        ]
        for what, conninfo, reason in cases:
            for create in ([], ["--create"]) if what != "no register" else \
                    ([],):
                result = run(program, ["--server=" + conninfo] + create,
                             typed, folder)
                why = server_refused(result, reason)
                if why:
                    failures.append("%s %s: %s" % (what, create, why))
                if secret.encode() in result.stderr + result.stdout:
                    failures.append("%s: the password was shown" % what)
        if cluster.sql(tables, schema=empty.rsplit("=", 1)[1]).strip() != "0":
            failures.append("tables were made without --create")
    return failures


# What a database owner grants a clerk, as the manual gives it.
CLERK_RIGHTS = ("GRANT USAGE ON SCHEMA {schema} TO {role};"
                "GRANT SELECT ON employee_register TO {role};"
                "GRANT SELECT, INSERT, UPDATE, DELETE ON employee, rates "
                "TO {role};"
                "GRANT SELECT, INSERT, DELETE ON commit_token TO {role}")


def check_clerk_rights(program, cluster):
    """A clerk without rights is refused at once with the server's reason;
    one who may only read lists the register and has each change refused
    and told, nothing of it kept; one with the rights the manual grants
    does everything."""
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        owner = cluster.new_schema()
        schema = owner.rsplit("=", 1)[1]
        run(program, ["--server=" + owner, "--create"],
            bulk_adds(1) + b"q\n", folder)
        cluster.sql("CREATE ROLE no_rights LOGIN; CREATE ROLE no_table LOGIN;"
                    "CREATE ROLE reader LOGIN; CREATE ROLE clerk LOGIN;"
                    "GRANT USAGE ON SCHEMA %s TO no_table;" % schema +
                    "GRANT USAGE ON SCHEMA %s TO reader;"
                    "GRANT SELECT ON ALL TABLES IN SCHEMA %s TO reader;" %
                    (schema, schema) +
                    CLERK_RIGHTS.format(schema=schema, role="clerk"),
                    schema=schema)

        def server(role):
            return ["--server=" + cluster.conninfo(user=role, schema=schema)]

        result = run(program, server("no_rights"), bulk_adds(1, "김") +
                     b"q\n", folder)
        why = server_refused(result, r"no schema of the search path may be "
                                     r"used by this user \(its owner grants "
                                     r"USAGE on it\)\n")
        if why:
            failures.append("no rights: " + why)
        result = run(program, server("no_table"), b"q\n", folder)
        why = server_refused(result, r"permission denied for table "
                                     r"employee_register\n")
        if why:
            failures.append("no rights on the tables: " + why)
        result = run(program, server("reader"), bulk_adds(1, "김") +
                     "3\n사00000\n2\n7\n6\n사00000\nq\n".encode("cp949"),
                     folder)
        told = re.findall(rb"employee-manager: cannot write '[^']*': "
                          rb"permission denied for table \w+\n",
                          result.stderr)
        if result.returncode != 1 or len(told) != 3 or \
                len(result.stderr.splitlines()) != 3:
            failures.append("only reading: status %d, %r" % (
                result.returncode, result.stderr))
        if listed(program, folder, server("reader")) != ["사00000"]:
            failures.append("only reading: kept %r" %
                            listed(program, folder, server("reader")))
        result = run(program, server("clerk"), bulk_adds(2, "김") +
                     "3\n김00000\n2\n7\n6\n사00000\n3\n김00001\n3\n5\nq\n"
                     .encode("cp949"), folder)
        if result.returncode != 0 or result.stderr or \
                listed(program, folder, server("clerk")) != ["김00000",
                                                             "김00001"]:
            failures.append("a clerk: status %d, %r" % (result.returncode,
                                                       result.stderr))
    return failures


def check_server_restart(program, cluster):
    """The server restarted while a clerk waits at the menu: the next
    dialogue connects again and goes on, and nothing is lost."""
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        register, made = ServerStore(cluster).new(folder)
        run(program, made, b"q\n", folder)
        clerk = start(program, folder, register)
        try:
            clerk.stdin.write(bulk_adds(1, "김"))
            clerk.stdin.flush()
            # The add done, the menu is shown again.
            seen, menu = b"", harness.cp949(harness.MENU)
            while seen.count(menu) < 2:
                seen += read_until(clerk, menu)
            cluster.pg_ctl("restart")
            out, err = clerk.communicate(bulk_adds(1, "이") + b"q\n",
                                         timeout=TIMEOUT_SECONDS)
        except harness.Failed as error:
            clerk.kill()
            clerk.communicate()
            return [str(error)]
        if clerk.returncode != 0 or err:
            failures.append("status %d, %r" % (clerk.returncode, err))
        if listed(program, folder, register) != ["김00000", "이00000"]:
            failures.append("kept: %r" % listed(program, folder, register))
    return failures


def check_lost_connection(program, cluster):
    """The connection reset at each read of the server's answers in turn,
    past the opening (the answer of a change, of a COMMIT the server has
    carried out, of a BEGIN): the run connects again and goes on, every
    change is kept once, none lost and none made twice, and nothing is
    told. (An error injected into a send would leave the socket open with
    the server waiting for what was never sent, which no network does.)"""
    failures = []
    typed = bulk_adds(2, "김") + "3\n김00001\n2\n7\n".encode("cp949") + \
        b"q\n"
    env = dict(ENVIRONMENT, ASAN_OPTIONS="detect_leaks=0")
    with tempfile.TemporaryDirectory() as folder:
        log = folder + ".log"
        for call, error in (("recvfrom", "ECONNRESET"),):
            register, made = ServerStore(cluster).new(folder)
            run(program, made, b"q\n", folder)
            opening = strace_count(program, register, b"q\n", folder, env,
                                   log, call)
            calls = strace_count(program, register, typed, folder, env, log,
                                 call)
            for at in range(opening + 1, calls + 1):
                register, made = ServerStore(cluster).new(folder)
                run(program, made, b"q\n", folder)
                result = run(program, register, typed, folder, env=env,
                             prefix=["strace", "-o", os.devnull,
                                     "-e", "trace=" + call, "-e",
                                     "inject=%s:error=%s:when=%d" %
                                     (call, error, at)])
                kept = run(program, ["--export=csv"] + register, b"",
                           folder).stdout.decode("utf-8").splitlines()[1:]
                expected = ["일반직,김00000,000000-0000000,서울,2007-03-05,"
                            "150,,,150",
                            "일반직,김00001,000000-0000000,서울,2007-03-05,"
                            "7,,,7"]
                if result.returncode != 0 or result.stderr or \
                        kept != expected:
                    failures.append("%s failing at %d of %d: status %d, %r, "
                                    "kept %r" % (call, at, calls,
                                                 result.returncode,
                                                 result.stderr, kept))
    return failures


def main():
    global ENVIRONMENT, WINDOWS, WRAPPER
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--sessions", type=int, default=60)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--windows", action="store_true")
    parser.add_argument("--wrapper", default="")
    options = parser.parse_args()
    program = os.path.abspath(options.program)
    WRAPPER = shlex.split(options.wrapper)
    WINDOWS = options.windows
    if WINDOWS:
        ENVIRONMENT = harness.WINE_ENVIRONMENT
    results = harness.Results()
    stores = list(STORES)
    cluster = None
    if not WINDOWS:
        bin_folder = pg_cluster.find()
        if bin_folder:
            cluster = pg_cluster.Cluster(bin_folder)
        else:
            print("SKIP the register on a server: PostgreSQL is not "
                  "installed (no /usr/lib/postgresql/*/bin/initdb; "
                  "tools/ensure-deps.sh test installs it)")
    # The cluster is removed however the run ends, a CTest timeout's SIGTERM
    # included.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("terminated"))
    try:
        if cluster:
            cluster.start()
            stores.append(ServerStore(cluster))
        run_cases(results, program, options, stores)
        if cluster:
            results.case("refused servers",
                         check_server_refusals(program, cluster))
            results.case("clerks' rights", check_clerk_rights(program, cluster))
            results.case("a server restarted between two dialogues",
                         check_server_restart(program, cluster))
            results.case("the connection lost at each call",
                         check_lost_connection(program, cluster))
    finally:
        if cluster:
            cluster.stop()
    return results.finish()


def run_cases(results, program, options, stores):
    for store in stores:
        results.case("two runs on one register are one run: " + store.name,
                     check_two_runs(program, store, options.sessions,
                                    options.seed))
        if not WINDOWS:
            results.case("killed at random points: " + store.name,
                         check_kills(program, store, 12, options.seed))
        results.case("two clerks: " + store.name,
                     check_two_clerks(program, store))
        if not WINDOWS:
            results.case("crossing scripts: " + store.name,
                         check_crossing_scripts(program, store))
        if not WINDOWS:
            results.case("at a terminal: " + store.name,
                         check_terminal(program, store))
        results.case("CSV export: " + store.name, check_csv(program, store))
    if not WINDOWS:
        results.case("killed while made",
                     check_killed_create(program, 6, options.seed))
    results.case("refused files", check_refusals(program))
    if WINDOWS:
        results.case("no winsqlite3.dll", check_no_library(program))
    else:
        results.case("a read-only register", check_read_only(program))
        results.case("failed writes", check_failed_writes(program))
    results.case("the register's own files", check_own_files(program))


if __name__ == "__main__":
    sys.exit(main())
