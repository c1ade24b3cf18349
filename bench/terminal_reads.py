"""Reads and waits the program makes for each byte pasted at a terminal.

About --kilobytes KB of answer lines (employees added, then q) are pasted at
a pseudo-terminal that holds all three standard streams, as a terminal
emulator hands a paste over: between bracketed-paste markers and as fast
as the program takes it; the question before unsaved changes are lost is
then answered. `strace -f -c` counts the program's read, poll, ppoll and
pselect6 calls over the whole run, and the figure is those calls per pasted
byte. It is taken at a UTF-8 terminal (C.UTF-8: the line editor reads the
keys), which is held to the target, and at a CP949 one (ko_KR.CP949: the
bytes are taken as they are), which is shown beside it without one: there
the terminal's own line editing is on, and hands over a line a read at
most, so the paste's lines per byte are its floor while the program leaves
that editing on.

usage: terminal_reads.py PROGRAM [--kilobytes 60] [--figures FILE]
"""

import argparse
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "support"))
import harness  # noqa: E402
from figures import Figures  # noqa: E402

CALLS = ("read", "poll", "ppoll", "pselect6")
# The terminals: name, locale, encoding, target.
TERMINALS = (("UTF-8", "C.UTF-8", "utf-8", 0.05),
             ("CP949", "ko_KR.CP949", "cp949", None))
PASTE_START = b"\x1b[200~"
PASTE_END = b"\x1b[201~"
# The end of the question before unsaved changes are lost, which the run
# waits for: it is asked only once the paste's last line has been read.
QUESTION_END = "그래도 종료하시겠습니까? (y/n)"


def pasted_lines(kilobytes, encoding):
    """Whole add dialogues of about `kilobytes` KB, then q."""
    parts = []
    size = 0
    while size < kilobytes * 1000:
        part = ("1\n%d\n사%07d\n000000-0000000\n서울시 중구\n2007 3 5\n150\n"
                % (len(parts) % 2 + 1, len(parts))).encode(encoding)
        parts.append(part)
        size += len(part)
    return b"".join(parts) + b"q\n"


def counted_calls(report):
    """The calls of CALLS in a `strace -c` table."""
    total = 0
    for line in report.splitlines():
        columns = line.split()
        # % time, seconds, usecs/call, calls, [errors,] syscall
        if len(columns) >= 5 and columns[-1] in CALLS:
            total += int(columns[3])
    return total


def calls_per_byte(strace, program, locale, encoding, kilobytes):
    paste = pasted_lines(kilobytes, encoding)
    with tempfile.TemporaryDirectory() as folder:
        report = os.path.join(folder, "strace.txt")
        terminal = harness.Terminal(
            strace, harness.terminal_environment({"LANG": locale}),
            arguments=["-f", "-c", "-o", report, "-e",
                       "trace=" + ",".join(CALLS), program],
            folder=folder, raw=False)
        terminal.type_all(PASTE_START + paste + PASTE_END)
        terminal.expect(QUESTION_END, encoding)
        terminal.type(b"y\n")
        status = terminal.status()
        if status != 0:
            raise SystemExit("%s terminal: the program ended with status %d"
                             % (locale, status))
        with open(report, encoding="utf-8") as f:
            calls = counted_calls(f.read())
    return calls, len(paste), paste.count(b"\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--kilobytes", type=int, default=60)
    parser.add_argument("--figures")
    args = parser.parse_args()
    figures = Figures(args.figures)
    strace = shutil.which("strace")
    print("Reads and waits for a paste of %d KB at a terminal:"
          % args.kilobytes)
    for name, locale, encoding, target in TERMINALS:
        what = "read+poll calls per pasted byte, %s terminal" % name
        if not strace:
            print("  strace is not installed (tools/ensure-deps.sh bench): "
                  "not counted")
            figures.record(what, None, target)
            continue
        calls, size, lines = calls_per_byte(
            strace, os.path.abspath(args.program), locale, encoding,
            args.kilobytes)
        print("  %-6s terminal %8d calls for %d bytes in %d lines: %.3f a "
              "byte (%.3f lines a byte)" % (name, calls, size, lines,
                                            calls / size, lines / size),
              flush=True)
        figures.record(what, calls / size, target)


if __name__ == "__main__":
    main()
