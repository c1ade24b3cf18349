"""The program at a pseudo-terminal: what each stream shows under each locale.

One session (add an employee typed with a Korean name, search him, list, save
the table as 사원목록.txt, an invalid Hangul choice, quit) is run through a
pipe, which speaks UTF-8 under a UTF-8 locale and raw CP949 bytes under any
other, and with a pseudo-terminal as standard input, standard output or
both, under several locales. The
terminal has echo and output post-processing turned off, so what arrives is
exactly what the program wrote.

- A terminal speaks UTF-8 unless the locale names a Korean legacy codeset, an
  unset, C or POSIX locale included: there, output must be the piped CP949
  output converted to UTF-8, with the table aligned on screen, and answers
  typed in UTF-8 must give the piped output.
- Under a Korean legacy locale a terminal gets the raw CP949 bytes. (Both
  streams on one UTF-8 terminal bring in the line editor, which draws its own
  screen: editor_sessions.py looks at that.)
- A pipe, and so a file given as standard input, speaks UTF-8 when the
  locale names UTF-8, and raw CP949 under any other locale.
- The saved file holds the piped file's bytes, under the UTF-8 spelling of its
  name, or under its CP949 bytes when the locale is a Korean legacy one.
- With the answers typed at the terminal and the output going to a file,
  the question before unsaved changes are lost is shown on the terminal and
  never written into the file.
- Control bytes stored in a name or an address (escape sequences, a CR, DEL)
  reach a terminal of either kind as "?", and a pipe as stored; so does a
  command line echoed in a complaint on standard error.

usage: terminal_sessions.py PROGRAM
"""

import os
import pty
import select
import subprocess
import sys
import tempfile
import termios
import time
import unicodedata

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "support"))
import harness  # noqa: E402

TIMEOUT_SECONDS = 30
FILE_NAME = "사원목록.txt"
SESSION = ("1\n1\n홍길동\n000000-0000000\n서울 종로구\n2007 3 5\n150\n"
           "2\n홍길동\n4\n5\n" + FILE_NAME + "\n가나\n6\n없는사람\nq\n")
UNSET = {}
# The program tells a terminal's codeset from the locale's name alone, so
# names the C library lacks (xx_YY.utf8, ko_KR.uhc) are tested as names; the
# two Korean locales a user has must exist, as everywhere in the tests.
harness.require_locales("ko_KR.UTF-8")
# UTF-8 terminals; the first three name UTF-8, so scripts speak it too.
UTF8_LOCALES = ({"LANG": "C.UTF-8"}, {"LANG": "ko_KR.UTF-8"},
                {"LC_CTYPE": "xx_YY.utf8"}, UNSET, {"LANG": "C"},
                {"LC_ALL": "POSIX", "LANG": "ko_KR.eucKR"})
UTF8_SCRIPTS = UTF8_LOCALES[:3]
LEGACY_LOCALES = ({"LANG": "ko_KR.CP949"}, {"LANG": "ko_KR.EUC-KR"},
                  {"LC_ALL": "ko_KR.eucKR", "LANG": "C.UTF-8"},
                  {"LC_CTYPE": "ko_KR.uhc"})


environment = harness.terminal_environment


def piped(program, typed, env, folder):
    result = subprocess.run([program], input=typed, capture_output=True,
                            env=env, cwd=folder, timeout=TIMEOUT_SECONDS)
    assert result.returncode == 0 and not result.stderr, result
    return result.stdout


def at_terminal(streams):
    """A runner with a pseudo-terminal as "input", "output" or "both"."""
    def run(program, typed, env, folder):
        terminal = harness.Terminal(
            program, env, folder=folder,
            given=typed if streams == "output" else None,
            output_to_terminal=streams != "input")
        if streams != "output":
            terminal.type(typed)
        status = terminal.status()
        assert status == 0, status
        return bytes(terminal.shown)
    return run


def cp949_to_utf8(data):
    """CP949 bytes as a UTF-8 terminal should show them: "?" per bad byte."""
    return harness.as_screen(data).encode("utf-8")


def screen_width(line):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1
               for c in line)


def main():
    program = os.path.abspath(sys.argv[1])
    results = harness.Results()
    check = results.check

    with tempfile.TemporaryDirectory() as folder:
        def run(how, typed, variables, disk_name):
            """The output, and the saved file found under `disk_name`."""
            sub = tempfile.mkdtemp(dir=folder)
            output = how(program, typed, environment(variables), sub)
            names = os.listdir(os.fsencode(sub))
            if names != [disk_name]:
                return output, "files %r" % names
            with open(os.path.join(os.fsencode(sub), disk_name), "rb") as f:
                return output, f.read()

        cp949_typed = SESSION.encode("cp949")
        utf8_typed = SESSION.encode("utf-8")
        utf8_name = FILE_NAME.encode("utf-8")
        cp949_name = FILE_NAME.encode("cp949")
        reference, reference_file = run(piped, cp949_typed, {"LC_ALL": "C"},
                                        utf8_name)
        check(b"\xc8\xab\xb1\xe6\xb5\xbf" in reference, "pipe: name in CP949")
        check(isinstance(reference_file, bytes) and
              reference_file.startswith(b"[no]"),
              "pipe: table not saved under its UTF-8 name: %r" %
              (reference_file,))

        expected = cp949_to_utf8(reference)
        for locale in UTF8_LOCALES:
            utf8_script = locale in UTF8_SCRIPTS
            output, saved = run(piped, utf8_typed if utf8_script
                                else cp949_typed, locale, utf8_name)
            check(output == (expected if utf8_script else reference),
                  "pipe %s is not %s" %
                  (locale, "UTF-8" if utf8_script else "raw CP949"))
            check(saved == reference_file, "pipe %s: file differs" % locale)
        for locale in LEGACY_LOCALES:
            output, saved = run(piped, cp949_typed, locale, cp949_name)
            check(output == reference, "pipe %s is not raw CP949" % locale)
            check(saved == reference_file,
                  "pipe %s: file not under its CP949 name" % locale)

        for locale in LEGACY_LOCALES:
            output, saved = run(at_terminal("both"), cp949_typed, locale,
                                cp949_name)
            check(output == reference, "terminal %s is not raw CP949" % locale)
            check(saved == reference_file, "terminal %s: file differs" % locale)

        for locale in UTF8_LOCALES:
            utf8_script = locale in UTF8_SCRIPTS
            output, saved = run(at_terminal("output"), utf8_typed
                                if utf8_script else cp949_typed, locale,
                                utf8_name)
            check(output == expected,
                  "output terminal %s: not the UTF-8 of the piped output" %
                  locale)
            check(saved == reference_file,
                  "output terminal %s: file differs" % locale)
            text = output.decode("utf-8", "replace")
            check("잘못된 입력입니다 -> 가\n" in text,
                  "output terminal %s: a Hangul choice not echoed whole" %
                  locale)
            # Typed text is not echoed, so the header follows the prompt.
            table = [line[line.find("["):] for line in text.split("\n")
                     if line.startswith(("[ 0]", " >> [no]"))]
            check(len(table) == 2 and
                  {screen_width(line) for line in table} == {79},
                  "output terminal %s: table not aligned: %r" %
                  (locale, table))

            output, saved = run(at_terminal("input"), utf8_typed, locale,
                                utf8_name)
            check(output == (expected if utf8_script else reference),
                  "input terminal %s: UTF-8 typed is not read as CP949, or "
                  "the piped output is not %s" %
                  (locale, "UTF-8" if utf8_script else "raw CP949"))
            check(saved == reference_file,
                  "input terminal %s: file differs" % locale)

        # Stored control bytes reach a terminal as "?", of either kind, in
        # the list, the search result and the change and delete
        # confirmations; a pipe gets them as stored. The answers come from a
        # file, in the locale's script encoding.
        hostile = ("1\n1\n\x1b[8m김\n1\n\x1b]52;c;eA==\x07\n2007 3 5\n150\n"
                   "4\n2\n\x1b[8m김\n3\n\x1b[8m김\n1\na\rb\x7f\x1b]0;T\x07\n"
                   "6\n\x1b[8m김\nq\n")
        piped_output = piped(program, hostile.encode("cp949"),
                             environment({"LC_ALL": "C"}), folder)
        check(piped_output.count(b"\x1b[8m") == 4 and
              b"a\rb\x7f\x1b]0;T\x07" in piped_output,
              "pipe: stored control bytes were not kept")
        for locale, encoding in (({"LANG": "C.UTF-8"}, "utf-8"),
                                 ({"LANG": "ko_KR.CP949"}, "cp949")):
            sub = tempfile.mkdtemp(dir=folder)
            output = at_terminal("output")(program, hostile.encode(encoding),
                                           environment(locale), sub)
            controls = sorted({byte for byte in output
                               if byte < 0x20 and byte != 0x0a or byte == 0x7f})
            check(not controls, "output terminal %s: control bytes %r shown" %
                  (locale, controls))
            text = output.decode(encoding, "replace")
            for shown in ("[ 0] 일반직 ?[8m김 1              ?]52;c;eA==?",
                          "검색결과 ... \n일반직 ?[8m김",
                          "?[8m김의 주소가 a?b??]0;T?으로 변경되었습니다.",
                          "?[8m김의 정보가 삭제되었습니다."):
                check(shown in text, "output terminal %s: no %r" %
                      (locale, shown))

    # A complaint that echoes the command line cannot drive the terminal.
    terminal = harness.Terminal(program, environment({}),
                                arguments=["--\x1b]0;T\x07"])
    status = terminal.status()
    shown = bytes(terminal.shown)
    check(status == 2 and b"'--?]0;T?'" in shown and b"\x1b" not in shown,
          "terminal: complaint %r, status %d" % (shown, status))

    for failure in question_beside_a_file(program):
        check(False, failure)

    return results.finish()


def question_beside_a_file(program):
    """Answers typed at the terminal, the output going to a file: the
    question before unsaved changes are lost is shown on the terminal, in
    its UTF-8, and the file never gets it. Failure messages."""
    typed = "1\n1\n김\n1\n1\n2007 1 1\n1\nq\n"
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "out.txt")
        pid, master = pty.fork()
        if pid == 0:
            try:
                os.dup2(os.open(path, os.O_WRONLY | os.O_CREAT, 0o644), 1)
                os.execve(program, [program],
                          environment({"LANG": "C.UTF-8"}))
            finally:
                os._exit(127)
        attributes = termios.tcgetattr(master)
        attributes[3] &= ~termios.ECHO
        termios.tcsetattr(master, termios.TCSANOW, attributes)
        os.write(master, typed.encode("utf-8"))
        shown = read_until(master, harness.QUESTION.rstrip().encode("utf-8"))
        os.write(master, b"y\n")
        shown += read_until(master, None)
        _, status = os.waitpid(pid, 0)
        os.close(master)
        with open(path, "rb") as file:
            written = file.read()
    failures = []
    if os.waitstatus_to_exitcode(status) != 0:
        failures.append("question beside a file: status %d" % status)
    if harness.QUESTION.encode("utf-8") not in shown:
        failures.append("question beside a file: the terminal showed %r" %
                        shown)
    # A file speaks UTF-8 under this locale, as a pipe does.
    if harness.QUESTION.rstrip().encode("utf-8") in written or \
            not written.endswith(harness.CLOSING.encode("utf-8")):
        failures.append("question beside a file: the file holds %r" %
                        written[-200:])
    return failures


def read_until(descriptor, wanted):
    """What the terminal shows until `wanted` (bytes), or until the program
    closes it when `wanted` is None."""
    shown = b""
    deadline = time.monotonic() + TIMEOUT_SECONDS
    while wanted is None or wanted not in shown:
        ready, _, _ = select.select([descriptor], [], [],
                                    max(deadline - time.monotonic(), 0))
        if not ready:
            break
        try:
            data = os.read(descriptor, 4096)
        except OSError:  # the program ended and closed the terminal
            data = b""
        if not data:
            break
        shown += data
    return shown


if __name__ == "__main__":
    sys.exit(main())
