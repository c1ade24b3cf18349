"""The program in a pseudo-terminal: Korean as UTF-8 where the locale is UTF-8.

One session (add an employee typed with a Korean name, search him, list, save,
an invalid Hangul choice, quit) is run through a pipe, which must always give
the raw CP949 bytes, and in a pseudo-terminal under several locales. The
terminal has echo and output post-processing turned off, so what arrives is
exactly what the program wrote. Under a UTF-8 locale it must equal the piped
CP949 output converted to UTF-8 (a byte that is not CP949 would show as
"?"), the table must be aligned on screen, and the saved file
must be byte for byte the piped one.

usage: terminal_sessions.py PROGRAM
"""

import os
import pty
import select
import subprocess
import sys
import tempfile
import termios
import unicodedata

TIMEOUT_SECONDS = 30
SESSION = ("1\n1\n홍길동\n000000-0000000\n서울 종로구\n2007 3 5\n150\n"
           "2\n홍길동\n4\n5\nlist.txt\n가나\n6\n없는사람\nq\n")


def environment(**variables):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm"}
    env.update(variables)
    return env


def piped(program, typed, env, folder):
    result = subprocess.run([program], input=typed, capture_output=True,
                            env=env, cwd=folder, timeout=TIMEOUT_SECONDS)
    assert result.returncode == 0 and not result.stderr, result
    return result.stdout


def in_terminal(program, typed, env, folder):
    """What the program writes to a pseudo-terminal, given `typed`."""
    pid, master = pty.fork()
    if pid == 0:
        try:
            os.chdir(folder)
            os.execve(program, [program], env)
        finally:
            os._exit(127)
    # Set on the master before anything is typed, so nothing is echoed.
    attributes = termios.tcgetattr(master)
    attributes[1] &= ~termios.OPOST  # no \n -> \r\n on the way out
    attributes[3] &= ~termios.ECHO   # typed text is not shown back
    termios.tcsetattr(master, termios.TCSANOW, attributes)
    os.write(master, typed)
    shown = bytearray()
    while True:
        ready, _, _ = select.select([master], [], [], TIMEOUT_SECONDS)
        if not ready:
            os.kill(pid, 9)
            raise AssertionError("no output for %d s" % TIMEOUT_SECONDS)
        try:
            data = os.read(master, 4096)
        except OSError:  # the program ended and closed the terminal
            break
        if not data:
            break
        shown += data
    _, status = os.waitpid(pid, 0)
    os.close(master)
    assert os.waitstatus_to_exitcode(status) == 0, status
    return bytes(shown)


def cp949_to_utf8(data):
    """CP949 bytes as a UTF-8 terminal should show them: "?" per bad byte."""
    text = []
    rest = data
    while rest:
        try:
            text.append(rest.decode("cp949"))
            break
        except UnicodeDecodeError as error:
            text.append(rest[:error.start].decode("cp949") + "?")
            rest = rest[error.start + 1:]
    return "".join(text).encode("utf-8")


def screen_width(line):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1
               for c in line)


def main():
    program = os.path.abspath(sys.argv[1])
    failures = []

    def check(condition, what):
        if not condition:
            failures.append(what)

    with tempfile.TemporaryDirectory() as folder:
        def run(how, typed, **variables):
            sub = tempfile.mkdtemp(dir=folder)
            output = how(program, typed, environment(**variables), sub)
            with open(os.path.join(sub, "list.txt"), "rb") as f:
                return output, f.read()

        cp949_typed = SESSION.encode("cp949")
        utf8_typed = SESSION.encode("utf-8")
        reference, reference_file = run(piped, cp949_typed, LANG="C")
        check(b"\xc8\xab\xb1\xe6\xb5\xbf" in reference, "pipe: name in CP949")

        output, saved = run(piped, cp949_typed, LANG="C.UTF-8")
        check(output == reference, "pipe under C.UTF-8 is not raw CP949")
        check(saved == reference_file, "pipe under C.UTF-8: file differs")

        for locale in ({"LANG": "C"}, {"LC_ALL": "C", "LANG": "C.UTF-8"},
                       {"LANG": "ko_KR.EUC-KR"}):
            output, saved = run(in_terminal, cp949_typed, **locale)
            check(output == reference, "terminal %s is not raw CP949" % locale)
            check(saved == reference_file, "terminal %s: file differs" % locale)

        expected = cp949_to_utf8(reference)
        for locale in ({"LANG": "C.UTF-8"}, {"LANG": "ko_KR.UTF-8"},
                       {"LC_CTYPE": "xx_YY.utf8"}):
            output, saved = run(in_terminal, utf8_typed, **locale)
            check(output == expected,
                  "terminal %s: not the UTF-8 of the piped output" % locale)
            check(saved == reference_file,
                  "terminal %s: file is not the piped CP949 file" % locale)
            text = output.decode("utf-8", "replace")
            check(" 검색결과 ... \n일반직 홍길동" in text,
                  "terminal %s: 홍길동 typed in UTF-8 not found" % locale)
            check("잘못된 입력입니다 -> 가\n" in text,
                  "terminal %s: a Hangul choice not echoed whole" % locale)
            # Typed text is not echoed, so the header follows the prompt.
            table = [line[line.find("["):] for line in text.split("\n")
                     if line.startswith(("[ 0]", " >> [no]"))]
            check(len(table) == 2 and
                  {screen_width(line) for line in table} == {79},
                  "terminal %s: table not aligned: %r" % (locale, table))

    for failure in failures:
        print("FAIL " + failure)
    print("%s" % ("ok" if not failures else "%d failures" % len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
