"""Randomized whole sessions: the program must end every one by itself.

Sessions are built from every menu option with valid and bad answers,
duplicate and over-long names, extreme numbers, file names that cannot be
written, and input that ends at a random point. Each must end with status 0
or, when something it asked for was not done, 1 (a failed save or memory
running out always gives 1); write nothing to standard error but the
program's own lines (the sanitizers report there too); close with the
closing text; and do so within a bounded time. A session that is CP949
text runs again typed in UTF-8 under a UTF-8 locale and must give the same
status and the same output in UTF-8. Seeds are fixed; a failing
session is printed with its seed so it can be replayed with --seed.

usage: random_sessions.py [--wrapper "CMD ARGS"] [--windows] PROGRAM
                          [--sessions N] [--seed S]

--windows sends and expects CR LF line breaks, as a Windows build reads and
writes them on pipes.
"""

import argparse
import concurrent.futures
import os
import random
import shlex
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "support"))
import harness  # noqa: E402

TIMEOUT_SECONDS = 30
CLOSING = harness.cp949(harness.CLOSING)
UNDONE = [harness.cp949(harness.SAVE_FAILED),
          harness.cp949(harness.OUT_OF_MEMORY)]
ENVIRONMENT = harness.ENVIRONMENT
WINE_ENVIRONMENT = harness.WINE_ENVIRONMENT

NAMES = ["홍길동", "홍길동", "김", "", "가나다라마바사", "%s%n%x", "a" * 40,
         " 앞공백", b"\x81", b"\xb0\xa1\xb0", "이영희"]
TEXTS = ["000000-0000000", "", "서울", "서울특별시 종로구 세종대로 209 정부서울청사",
         "x" * 100, "%n%n%n"]
NUMBERS = ["1", "2", "3", "0", "-1", "150", "2147483647", "-2147483647",
           "-2147483648", "2147483648", "-2147483649", "99999999999", "abc",
           "", "+", "-", "  42 tail", "1e5", "0x10", "007", "+12", "- 3"]
FILE_NAMES = ["out.txt", "out.txt", "", ".", "no such folder/x.txt",
              "/dev/full", "목록.txt", "f" * 40]
BAD_CHOICES = ["7", "Q", " 1", "", "가", b"\xff", b"\x00", b"\r", "0", "99"]


def encode(item):
    """Pool entries are Korean text (sent as CP949) or raw bytes."""
    return item if isinstance(item, bytes) else item.encode("cp949")


def line(rng, pool):
    return encode(rng.choice(pool)) + b"\n"


def number(rng):
    # Mostly numbers that parse, sometimes several on one line, sometimes bad.
    if rng.random() < 0.6:
        return str(rng.choice([1, 2, 3, 20, 100, -3, 2147483647,
                               -2147483648])).encode() + b"\n"
    if rng.random() < 0.2:
        return b" ".join(encode(rng.choice(NUMBERS)) for _ in range(3)) + b"\n"
    return line(rng, NUMBERS)


def add(rng):
    parts = [b"1\n", str(rng.choice([1, 2, 3, 1, 2, 3, 0, 4])).encode() + b"\n",
             line(rng, NAMES), line(rng, TEXTS), line(rng, TEXTS)]
    parts.append(number(rng) if rng.random() < 0.3 else b"2007 11 21\n")
    parts += [number(rng), number(rng)]
    return b"".join(parts)


def change(rng):
    return (b"3\n" + line(rng, NAMES) +
            encode(rng.choice(["1", "2", "3", "4", "5", "x", "", "2 150"])) +
            b"\n" + (line(rng, TEXTS) if rng.random() < 0.4 else number(rng)))


ACTIONS = [
    (add, 5),
    (lambda rng: b"2\n" + line(rng, NAMES), 2),
    (change, 3),
    (lambda rng: b"4\n", 2),
    (lambda rng: b"5\n" + line(rng, FILE_NAMES), 2),
    (lambda rng: b"6\n" + line(rng, NAMES), 2),
    (lambda rng: line(rng, BAD_CHOICES), 1),
    (lambda rng: bytes(rng.randrange(256) for _ in range(rng.randrange(12))) +
     b"\n", 1),
]


def session(seed):
    """The input bytes of the session for `seed`."""
    rng = random.Random(seed)
    functions = [f for f, _ in ACTIONS]
    weights = [w for _, w in ACTIONS]
    data = b"".join(rng.choices(functions, weights)[0](rng)
                    for _ in range(rng.randrange(1, rng.choice([40, 40, 150]))))
    if rng.random() < 0.4:
        return data[:rng.randrange(len(data) + 1)]  # input ends anywhere
    return data + (b"q\n" if rng.random() < 0.5 else b"")


def crlf(data):
    return data.replace(b"\n", b"\r\n")


def run(command, seed, windows):
    """None if the session for `seed` behaved, else what went wrong."""
    data = session(seed)
    closing = CLOSING
    if windows:
        data = data.replace(b"\n", b"\r\n")
        closing = closing.replace(b"\n", b"\r\n")
    with tempfile.TemporaryDirectory() as folder:
        try:
            result = subprocess.run(command, input=data, capture_output=True,
                                    cwd=folder,
                                    env=WINE_ENVIRONMENT if windows
                                    else ENVIRONMENT,
                                    timeout=TIMEOUT_SECONDS)
        except subprocess.TimeoutExpired:
            return "did not end within %d s" % TIMEOUT_SECONDS
    if result.returncode not in (0, 1):
        return "exit status %d" % result.returncode
    undone = any((crlf(message) if windows else message) in result.stdout
                 for message in UNDONE)
    if undone and result.returncode != 1:
        return "exit status 0 after a failed save or dialogue"
    lines = result.stderr.decode("cp949", "replace").splitlines()
    if any(not line.startswith("employee-manager: ") for line in lines):
        return "standard error: " + result.stderr.decode("cp949", "replace")
    if not result.stdout.endswith(closing):
        return "did not close: ..." + repr(result.stdout[-80:])
    if not windows:
        return same_in_utf8(command, data, result)
    return None


def same_in_utf8(command, data, result):
    """None if the session, typed in UTF-8 under a UTF-8 locale, gives the
    same status and the same output in UTF-8; sessions holding bytes that
    are no CP949 text cannot be typed there and are not run."""
    try:
        typed = data.decode("cp949").encode("utf-8")
    except UnicodeDecodeError:
        return None
    with tempfile.TemporaryDirectory() as folder:
        try:
            utf8 = subprocess.run(command, input=typed, capture_output=True,
                                  cwd=folder, env=harness.UTF8_ENVIRONMENT,
                                  timeout=TIMEOUT_SECONDS)
        except subprocess.TimeoutExpired:
            return "in UTF-8: did not end within %d s" % TIMEOUT_SECONDS
    if utf8.returncode != result.returncode:
        return "in UTF-8: exit status %d, not %d" % (utf8.returncode,
                                                      result.returncode)
    expected = harness.as_screen(result.stdout).encode("utf-8")
    if utf8.stdout != expected:
        return "in UTF-8: standard output " + harness.first_difference(
            expected, utf8.stdout)
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wrapper", default="")
    parser.add_argument("--windows", action="store_true")
    parser.add_argument("program")
    parser.add_argument("--sessions", type=int, default=3000)
    parser.add_argument("--seed", type=int, help="replay one session")
    args = parser.parse_args()
    command = shlex.split(args.wrapper) + [os.path.abspath(args.program)]
    seeds = [args.seed] if args.seed is not None else range(args.sessions)
    results = harness.Results()
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        for seed, problem in zip(seeds, pool.map(
                lambda s: run(command, s, args.windows), seeds)):
            results.case("seed %d" % seed, [
                "%s\n  input: %r" % (problem, session(seed)[:400])
            ] if problem else [])
    return results.finish()


if __name__ == "__main__":
    sys.exit(main())
