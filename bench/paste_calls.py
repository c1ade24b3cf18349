"""System calls and time for a paste of many answers at a terminal.

A session of added employees, some 60 KB of answers and a quit, is pasted in
one go into the program in a tmux pane, once at a UTF-8 terminal (the line
editor) and once at a CP949 one (the terminal's own line editing). Under
strace the reads and waits (read, poll, ppoll) are counted, less those of a
run that reads nothing typed (q alone), and divided by the bytes pasted;
without strace the time from the paste to the end of the run is taken, the
fastest of a few runs.

usage: paste_calls.py PROGRAM [--kilobytes 60] [--runs 3]
"""

import argparse
import os
import re
import shlex
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "tests", "support"))
import harness  # noqa: E402

ADDED = "1\n1\n홍길동\n000000-0000000\n서울 종로구\n2007 3 5\n150\n"
TERMINALS = (("UTF-8, the line editor", "LANG=C.UTF-8", "utf-8"),
             ("CP949, the terminal's own editing", "LANG=ko_KR.CP949", "cp949"))
CALLS = re.compile(r"^\s*[\d.]+\s+[\d.]+\s+\d+\s+(\d+)\s+(?:\d+\s+)?"
                   r"(read|poll|ppoll)$", re.MULTILINE)


def run(program, locale, typed, counted):
    """Pastes `typed` (bytes) once the menu is shown; the reads and waits
    (under strace) or the seconds from the paste to the end."""
    with tempfile.TemporaryDirectory() as folder:
        answers = os.path.join(folder, "answers")
        with open(answers, "wb") as f:
            f.write(typed)
        trace = ("strace -f -c -o calls -e trace=read,poll,ppoll "
                 if counted else "")
        command = ("env -i PATH=%s HOME=%s TERM=screen %s %s%s 2>errors; "
                   "echo $? >status" %
                   (shlex.quote(os.environ.get("PATH", "/usr/bin:/bin")),
                    shlex.quote(folder), locale, trace, shlex.quote(program)))
        tmux = harness.Tmux(folder, command, 100, 50)
        try:
            status = os.path.join(folder, "status")
            deadline = time.monotonic() + 30
            while " >>" not in tmux.capture():
                if time.monotonic() > deadline:
                    raise SystemExit("no menu:\n" + tmux.capture())
                time.sleep(0.01)
            tmux.run("load-buffer", answers)
            start = time.monotonic()
            tmux.run("paste-buffer", "-d")
            while not (os.path.exists(status) and os.path.getsize(status)):
                if time.monotonic() > start + 600:
                    raise SystemExit("the run did not end:\n" +
                                     tmux.capture())
                time.sleep(0.01)
            took = time.monotonic() - start
            with open(status) as f:
                if f.read().strip() != "0":
                    raise SystemExit("status is not 0:\n" + tmux.capture())
            if not counted:
                return took
            with open(os.path.join(folder, "calls")) as f:
                return sum(int(count) for count, _ in CALLS.findall(f.read()))
        finally:
            tmux.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--kilobytes", type=int, default=60)
    parser.add_argument("--runs", type=int, default=3)
    arguments = parser.parse_args()
    program = os.path.abspath(arguments.program)
    session = ADDED * (arguments.kilobytes * 1024 // len(ADDED.encode()))
    for name, locale, encoding in TERMINALS:
        typed = (session + "q\ny\n").encode(encoding)
        # What starting and quitting reads: the program's own files.
        idle = run(program, locale, b"q\n", True)
        calls = run(program, locale, typed, True) - idle
        seconds = min(run(program, locale, typed, False)
                      for _ in range(arguments.runs))
        print("%s: %d bytes pasted, %d reads and waits, %.4f per byte; "
              "%.2f s" % (name, len(typed), calls, calls / len(typed),
                          seconds))


if __name__ == "__main__":
    main()
