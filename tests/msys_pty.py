"""The Windows build at mintty or Git Bash without ConPTY: standard input,
output and error are an MSYS pseudo-terminal's named pipes (made by the
pty_pipes helper). The program must take them for a UTF-8 terminal a person
types at: the answers typed in UTF-8, everything shown in UTF-8, a failed
save's line on standard error included, and the question before unsaved
changes are lost asked.

usage: msys_pty.py --wrapper "WINE ARGS" PTY_PIPES PROGRAM
"""

import argparse
import os
import shlex
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "support"))
import harness  # noqa: E402

TIMEOUT_SECONDS = 60
TYPED = "1\n1\n홍길동\n1\n서울\n2007 3 5\n150\n5\n없는 폴더\\목록.txt\nq\ny\n"
FAILED_SAVE = ("employee-manager: cannot save '없는 폴더\\목록.txt': "
               "No such file or directory\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wrapper", required=True)
    parser.add_argument("pty_pipes")
    parser.add_argument("program")
    args = parser.parse_args()
    results = harness.Results()
    with tempfile.TemporaryDirectory() as folder:
        result = subprocess.run(
            shlex.split(args.wrapper) + [os.path.abspath(args.pty_pipes),
                                         os.path.abspath(args.program)],
            input=TYPED.encode("utf-8"), capture_output=True, cwd=folder,
            timeout=TIMEOUT_SECONDS)
    shown = result.stdout.replace(b"\r\n", b"\n")
    results.check(result.returncode == 0,
                  "status %d, %r" % (result.returncode, result.stderr))
    try:
        text = shown.decode("utf-8")
    except UnicodeDecodeError as error:
        text = ""
        results.check(False, "output is not UTF-8: %s" % error)
    for wanted in (harness.BANNER, harness.NAME, FAILED_SAVE,
                   harness.QUESTION, harness.CLOSING):
        results.check(wanted in text, "no %r in %r" % (wanted, text[-300:]))
    return results.finish()


if __name__ == "__main__":
    sys.exit(main())
