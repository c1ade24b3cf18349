"""Runs transcript files against the program and compares bytes exactly.

usage: run_transcripts.py [--wrapper "CMD ARGS"] [--windows] [--encodings]
                          PROGRAM FILE...

Every case runs under LC_ALL=ko_KR.CP949 and LC_ALL=C, with the
transcript's CP949 bytes on the pipes, and again under LC_ALL=C.UTF-8 with
its input and output in UTF-8 (unless it types raw bytes that are not CP949
text): the table files must be the same bytes each time.

--windows checks a Windows build, run by the wrapper (wine) at ANSI code
page 949, as a Windows text-mode program behaves: every line break is CR LF,
typed and piped in as well as written out and in the table file.

--encodings runs every case again typed in the encodings a Korean user's
editors save in (UTF-8 and UTF-16 with a byte-order mark, or named by
--encoding without one): standard output, standard error and the files must
be what the locale gives a script in its own encoding.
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


class Run:
    """One way of running every case: a locale, and what it makes of the
    transcript's CP949 bytes on the pipes and of the file names."""

    def __init__(self, locale, pipes, names, windows=False, script=None,
                 arguments=()):
        self.locale = locale
        self.pipes = pipes    # "cp949" or "utf-8"
        self.names = names    # how a typed name is spelled on disk
        self.windows = windows
        # (what it is called, text -> bytes) for a script typed in an
        # encoding of its own, not as the pipes speak
        self.script = script
        self.arguments = list(arguments)

    def describe(self):
        shown = "LC_ALL=%s" % self.locale
        if self.script:
            shown += ", %s" % self.script[0]
        return " ".join([shown] + self.arguments)

    def environment(self):
        """The locale for the program's streams and names, with the messages
        in English, which is what the transcripts hold on standard error."""
        return harness.english_messages(self.locale)


# Under a Korean legacy locale a script speaks the transcript's own CP949
# and a name is its typed bytes; under a UTF-8 one the same session is typed
# and shown in UTF-8, and the name spelled in UTF-8; a C locale names no
# codeset, so scripts keep their CP949 bytes while names are spelled in
# UTF-8. The table file is CP949 every time. wine's ANSI code page is 949
# under ko_KR.UTF-8, and it spells a Windows name in the locale's codeset.
RUNS = [Run("ko_KR.CP949", "cp949", "cp949"), Run("C.UTF-8", "utf-8", "utf-8"),
        Run("C", "cp949", "utf-8")]
WINE_RUNS = [Run("ko_KR.UTF-8", "cp949", "utf-8", windows=True)]

UTF8_MARKED = ("UTF-8 with its mark",
               lambda text: b"\xef\xbb\xbf" + text.encode("utf-8"))
UTF16LE_MARKED = ("UTF-16LE with its mark",
                  lambda text: b"\xff\xfe" + text.encode("utf-16-le"))
UTF16BE_MARKED = ("UTF-16BE with its mark",
                  lambda text: b"\xfe\xff" + text.encode("utf-16-be"))
UTF8_PLAIN = ("UTF-8", lambda text: text.encode("utf-8"))
UTF16LE_PLAIN = ("UTF-16LE", lambda text: text.encode("utf-16-le"))
# A mark or --encoding changes how the script is read, never what is
# written: CP949 under the Korean legacy locale, UTF-8 under a UTF-8 one.
ENCODED_RUNS = [
    Run("ko_KR.CP949", "cp949", "cp949", script=UTF8_MARKED),
    Run("ko_KR.CP949", "cp949", "cp949", script=UTF16LE_MARKED),
    Run("ko_KR.CP949", "cp949", "cp949", script=UTF16BE_MARKED),
    Run("ko_KR.CP949", "cp949", "cp949", script=UTF8_PLAIN,
        arguments=["--encoding=utf-8"]),
    Run("ko_KR.CP949", "cp949", "cp949", script=UTF16LE_PLAIN,
        arguments=["--encoding=utf-16"]),
    Run("C.UTF-8", "utf-8", "utf-8", script=UTF16LE_MARKED),
    Run("C.UTF-8", "utf-8", "utf-8", script=UTF16BE_MARKED),
]
WINE_ENCODED_RUNS = [
    Run("ko_KR.UTF-8", "cp949", "utf-8", windows=True, script=UTF8_MARKED),
    Run("ko_KR.UTF-8", "cp949", "utf-8", windows=True, script=UTF16LE_MARKED),
    Run("ko_KR.UTF-8", "cp949", "utf-8", windows=True, script=UTF16BE_MARKED),
    Run("ko_KR.UTF-8", "cp949", "utf-8", windows=True, script=UTF16LE_PLAIN,
        arguments=["--encoding=utf-16"]),
]


first_difference = harness.first_difference


def crlf(data):
    return data.replace(b"\n", b"\r\n")


def streams(case, run):
    """What is typed, shown and written to standard error in `run`, or None
    when the case's input cannot be typed there (raw bytes in UTF-8)."""
    if run.pipes == "cp949":
        typed, shown = case.input, case.output
        stderr = case.stderr_bytes
    else:
        typed = transcript.utf8_input(case.input)
        shown = harness.as_screen(case.output).encode("utf-8")
        stderr = harness.as_screen(case.stderr_bytes).encode("utf-8")
    if typed is not None and run.windows:
        typed = crlf(typed)
    if run.windows:
        shown, stderr = crlf(shown), crlf(stderr)
    if run.script:
        # Line ends first: a UTF-16 script has them in UTF-16 too.
        typed = transcript.utf8_input(crlf(case.input) if run.windows
                                      else case.input)
        if typed is not None:
            typed = run.script[1](typed.decode("utf-8"))
    if typed is None:
        return None
    return typed, shown, stderr


def run_case(program, wrapper, case, run):
    """A list of failure messages for one case (empty when it passes), or
    None when the case does not run that way."""
    arranged = streams(case, run)
    if arranged is None or (case.locales is not None and
                            run.locale not in case.locales):
        return None
    typed, shown, stderr = arranged
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        try:
            result = subprocess.run(wrapper + [program] + run.arguments,
                                    input=typed,
                                    capture_output=True, cwd=folder,
                                    env=run.environment(),
                                    timeout=TIMEOUT_SECONDS)
        except subprocess.TimeoutExpired:
            return ["did not end within %d s" % TIMEOUT_SECONDS]
        if result.returncode != case.status:
            failures.append("exit status %d, not %d" %
                            (result.returncode, case.status))
        if result.stderr != stderr:
            failures.append("standard error %r, not %r" %
                            (result.stderr, stderr))
        if result.stdout != shown:
            failures.append("standard output: " +
                            first_difference(shown, result.stdout))
        for name, expected in case.files:
            path = os.path.join(os.fsencode(folder), name.encode(run.names))
            if expected is None:
                if os.path.exists(path):
                    failures.append("file %s should not exist" % name)
                continue
            if not os.path.isfile(path):
                failures.append("file %s was not written" % name)
                continue
            with open(path, "rb") as f:
                actual = f.read()
            if run.windows:
                expected = crlf(expected)
            if actual != expected:
                failures.append("file %s: %s" %
                                (name, first_difference(expected, actual)))
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wrapper", default="")
    parser.add_argument("--windows", action="store_true")
    parser.add_argument("--encodings", action="store_true")
    parser.add_argument("program")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    wrapper = shlex.split(args.wrapper)
    if args.encodings:
        runs = WINE_ENCODED_RUNS if args.windows else ENCODED_RUNS
    else:
        runs = WINE_RUNS if args.windows else RUNS
    harness.require_locales(*(run.locale for run in runs))
    results = harness.Results()
    for path in args.files:
        for case in transcript.parse(path):
            for run in runs:
                name = "%s: %s (%s)" % (os.path.basename(path), case.name,
                                        run.describe())
                if not results.wanted(name):
                    continue
                failures = run_case(os.path.abspath(args.program), wrapper,
                                    case, run)
                if failures is not None:
                    results.case(name, failures)
    return results.finish()


if __name__ == "__main__":
    sys.exit(main())
