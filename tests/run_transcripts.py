"""Runs transcript files against the program and compares bytes exactly.

usage: run_transcripts.py [--wrapper "CMD ARGS"] [--windows] PROGRAM FILE...

--windows checks a Windows build, run by the wrapper (wine), as a Windows
text-mode program behaves: every line break is CR LF, typed and piped in as
well as written out and in the table file.
"""

import argparse
import os
import shlex
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [HERE, os.path.join(HERE, "support")]
import transcript  # noqa: E402
import harness  # noqa: E402

TIMEOUT_SECONDS = 120
show = harness.readable
first_difference = harness.first_difference


def crlf(data):
    return data.replace(b"\n", b"\r\n")


def run_case(program, wrapper, case, windows):
    """A list of failure messages for one case (empty when it passes)."""
    failures = []
    typed, shown = case.input, case.output
    if windows:
        typed, shown = crlf(typed), crlf(shown)
    with tempfile.TemporaryDirectory() as folder:
        try:
            result = subprocess.run(wrapper + [program], input=typed,
                                    capture_output=True, cwd=folder,
                                    env=harness.WINE_ENVIRONMENT if windows
                                    else harness.ENVIRONMENT,
                                    timeout=TIMEOUT_SECONDS)
        except subprocess.TimeoutExpired:
            return ["did not end within %d s" % TIMEOUT_SECONDS]
        if result.returncode != 0:
            failures.append("exit status %d" % result.returncode)
        if result.stderr:
            failures.append("wrote to standard error:\n" + show(result.stderr))
        if result.stdout != shown:
            failures.append("standard output: " +
                            first_difference(shown, result.stdout))
        for name, expected in case.files:
            path = os.path.join(os.fsencode(folder), name.encode("utf-8"))
            if expected is None:
                if os.path.exists(path):
                    failures.append("file %s should not exist" % name)
                continue
            if not os.path.isfile(path):
                failures.append("file %s was not written" % name)
                continue
            with open(path, "rb") as f:
                actual = f.read()
            if windows:
                expected = crlf(expected)
            if actual != expected:
                failures.append("file %s: %s" %
                                (name, first_difference(expected, actual)))
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wrapper", default="")
    parser.add_argument("--windows", action="store_true")
    parser.add_argument("program")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    wrapper = shlex.split(args.wrapper)
    results = harness.Results()
    for path in args.files:
        for case in transcript.parse(path):
            name = "%s: %s" % (os.path.basename(path), case.name)
            if results.wanted(name):
                results.case(name, run_case(os.path.abspath(args.program),
                                            wrapper, case, args.windows))
    return results.finish()


if __name__ == "__main__":
    sys.exit(main())
