"""A crash under wine fails the run that sees it.

The crash helper writes a line and then writes through a null pointer. Run
by the wrapper every Windows test gets, in the environment every one of them
gets, it must show its line and end with the status of the access violation:
wine ends a program that leaves an exception unhandled with the exception's
code, 0xC0000005, of which Linux keeps the low byte. With wine's debugger
taking the crash instead, the run would end with status 0 and the crash
would pass for success.

usage: windows_crash.py --wrapper "WINE ARGS" CRASH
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
ACCESS_VIOLATION = 0xC0000005
SHOWN = b"crashing now\r\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wrapper", required=True)
    parser.add_argument("crash")
    args = parser.parse_args()
    results = harness.Results()
    with tempfile.TemporaryDirectory() as folder:
        result = subprocess.run(
            shlex.split(args.wrapper) + [os.path.abspath(args.crash)],
            stdin=subprocess.DEVNULL, capture_output=True, cwd=folder,
            timeout=TIMEOUT_SECONDS)
    results.check(result.stdout == SHOWN,
                  "standard output %r, not %r" % (result.stdout[:300], SHOWN))
    results.check(result.returncode == ACCESS_VIOLATION & 0xFF,
                  "status %d after the crash, not %d (%r)" %
                  (result.returncode, ACCESS_VIOLATION & 0xFF,
                   result.stderr[-300:]))
    return results.finish()


if __name__ == "__main__":
    sys.exit(main())
