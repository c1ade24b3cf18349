"""The Windows build at a console: wine's console inside a pseudo-terminal.

tmux gives wine a terminal and wine gives the program a console there, so the
program finds a console window (GetConsoleMode succeeds) and reads and writes
it in UTF-16. Each session is typed key by key, Korean as characters (as an
input method gives them), each line once the screen shows everything before
it; then the whole screen must be the session as the user must see it: the
banner, menus and prompts in Korean, the answers echoed by the console's own
line editing, an employee found and listed by the Korean name typed, the
table aligned, an invalid Hangul choice echoed whole; Ctrl-Z and the
question before quitting with unsaved changes as at a Linux terminal. The
terminal's job control is off, so Ctrl-C and Ctrl-Z reach the console as
keys, as at a Windows console. wine ends the read on Ctrl-C with nothing
read but without the ERROR_OPERATION_ABORTED that Windows gives, which the
program must take for a console that fails (one that keeps giving nothing
would otherwise bring the menu back for ever): under wine Ctrl-C ends the
run as a read error. Windows' own Ctrl-C is tested with a fake console in
the unit tests. wine writes the screen with many cursor
movements, so screens are compared, not bytes. The saved file must have its
Korean name. With the output going to a file, the question before
unsaved changes are lost must be shown in the console window, not written
into the file. With -i -v the questions before a file is replaced and
before a deletion are asked, and a save is reported with its full path.

wine makes a console for a program started from a terminal, and that
console serves the program alone, as one Windows makes for a program
started from Explorer: at the end the program asks for a key, in the
console window, and ends only once one is pressed (the key is typed where,
had the program not waited for it, the terminal would echo it after the exit
line). Started through cmd, which shares its console, it ends at once.

usage: windows_console.py --wrapper "WINE ARGS" --tmux TMUX PROGRAM
"""

import argparse
import os
import shlex
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [HERE, os.path.join(HERE, "support")]
import transcript  # noqa: E402
import harness  # noqa: E402

TIMEOUT_SECONDS = 30
WIDTH, HEIGHT = 120, 40
EXIT_LINE = "[exit %s]"
# The last words of a run in a console window of its own.
PAUSE = "창을 닫으려면 아무 키나 누르세요. "
# The key that ends the wait; the console does not echo it.
PAUSE_KEY = "z"
# Typed as keys, not text. The console echoes Ctrl-Z as ^Z, Ctrl-C not at all.
CTRL = {"^C": "C-c", "^Z": "C-z"}
NOT_ECHOED = {"^C"}

ADD_AND_LIST = """\
⟦banner⟧⟦menu⟧⟦add 1|홍길동|000000-0000000|서울 종로구|2007 3 5|150⟧
⟦menu⟧«2»
검색할 사원이름을 입력하세요. >> «홍길동»

 검색결과 ... 
일반직 홍길동 000000-0000000 서울 종로구              2007.3 .5    150만원⟦menu⟧«가나»
잘못된 입력입니다 -> 가
⟦menu⟧«4»
⟦header⟧
[ 0] 일반직 홍길동 000000-0000000 서울 종로구              2007.3 .5    150만원
⟦menu⟧«5»
저장할 파일 이름을 입력하세요 >>«사원 목록.txt»
⟦menu⟧«q»
프로그램을 종료합니다. 
"""
SAVED_NAME = "사원 목록.txt"
SAVED = ("⟦header⟧\n[ 0] 일반직 홍길동 000000-0000000 서울 종로구              "
         "2007.3 .5    150만원\n")

# As at a Linux terminal: Ctrl-Z starting a line abandons the question and
# the menu comes back; at the menu it ends the input, which with nothing
# unsaved ends the run.
CANCEL_AND_END = """\
⟦banner⟧⟦menu⟧«1»
직원의 종류를 입력하세요(1=일반직, 2=임시직, 3=세일즈) :«1»
직원의 정보를 입력하세요 
이름: «^Z»
⟦nl⟧⟦menu⟧«4»
⟦header⟧
⟦menu⟧«^Z»
⟦nl⟧프로그램을 종료합니다. 
"""

# wine's Ctrl-C: a read that gives nothing, which is no Ctrl-C by Windows'
# rule, ends the input as an error at once, told in the display language.
WINE_CTRL_C = """\
⟦banner⟧⟦menu⟧«1»
직원의 종류를 입력하세요(1=일반직, 2=임시직, 3=세일즈) :«1»
직원의 정보를 입력하세요 
이름: «^C»⟦menu⟧프로그램을 종료합니다. 
%(read_failed)s
"""
READ_FAILED = {
    False: "employee-manager: cannot read standard input: Input/output error",
    True: "employee-manager: 표준 입력을 읽지 못했습니다: 입출력 오류입니다",
}

# With unsaved changes q and Ctrl-Z ask first: n or any other answer goes
# back to the menu, a second Ctrl-Z quits.
UNSAVED = """\
⟦banner⟧⟦menu⟧⟦add 2|김|1|부산|2008 1 2|20⟧
⟦menu⟧«^Z»
⟦nl⟧%(question)s«n»
⟦menu⟧«q»
%(question)s«no»
⟦menu⟧«^Z»
⟦nl⟧%(question)s«^Z»
⟦nl⟧프로그램을 종료합니다. 
""" % {"question": harness.QUESTION}


# With -i -v at the console: n to the question before list.txt is replaced
# keeps it, y replaces it and the save is reported with the full path the
# system gives; a deletion shows the record and asks.
CAREFUL = """\
⟦banner⟧⟦menu⟧⟦add 1|홍길동|1|서울|2007 3 5|150⟧
⟦menu⟧«5»
저장할 파일 이름을 입력하세요 >>«list.txt»
%(replace)s«n»
⟦menu⟧«5»
저장할 파일 이름을 입력하세요 >>«list.txt»
%(replace)s«y»
%(path)s 파일에 사원 1명을 저장했습니다. 
⟦menu⟧«6»
삭제할 사원이름을 입력하세요 >> «홍길동»
일반직 홍길동 1              서울                     2007.3 .5    150만원
%(delete)s«y»
홍길동의 정보가 삭제되었습니다. 
⟦menu⟧«q»
%(question)s«y»
프로그램을 종료합니다. 
"""
CAREFUL_SAVED = ("⟦header⟧\n[ 0] 일반직 홍길동 1              서울          "
                 "           2007.3 .5    150만원\n")


# Started through cmd, which shares its console: q ends the run at once.
QUIT = """\
⟦banner⟧⟦menu⟧«q»
프로그램을 종료합니다. 
"""


def normalized(text):
    lines = [line.rstrip() for line in text.split("\n")]
    while lines and not lines[-1]:
        lines.pop()
    return lines


def difference(expected, actual):
    """Where the screen parts from what it should be, with the screen."""
    where = next((number for number, (want, got)
                  in enumerate(zip(expected, actual)) if want != got), None)
    if where is None:
        what = "screen has %d lines, expected %d" % (len(actual),
                                                     len(expected))
    else:
        what = "screen line %d\n  expected: %r\n  actual:   %r" % (
            where, expected[where], actual[where])
    return what + "\nthe screen:\n" + "\n".join(actual)


class Pane(harness.Tmux):
    """The program in a tmux pane of its own, its whole screen compared."""

    def __init__(self, tmux, folder, command):
        super().__init__(folder, command, WIDTH, HEIGHT, tmux)

    def screen(self):
        return normalized(self.capture("-J", "-S", "-"))

    def wait_for(self, expected):
        """True once the screen is `expected` (lines without their end)."""
        deadline = time.monotonic() + TIMEOUT_SECONDS
        while time.monotonic() < deadline:
            if self.screen() == expected:
                return True
            time.sleep(0.05)
        return False

    def wait_until(self, seen):
        """True once `seen(screen lines)` holds."""
        deadline = time.monotonic() + TIMEOUT_SECONDS
        while time.monotonic() < deadline:
            if seen(self.screen()):
                return True
            time.sleep(0.05)
        return False

    def type(self, typed):
        line = typed.rstrip("\n")
        if line in CTRL:
            self.keys(CTRL[line])
        elif line:
            self.text(line)
        if typed.endswith("\n"):
            self.keys("Enter")


def windows_path(path):
    """`path` as wine names it: the Linux root is drive Z."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def run_session(args, session, folder, status=0, through_cmd=False,
                options=()):
    """Failure messages of one session typed at the console, with the
    program's `options`, which must end with `status`: in a console of its
    own, once a key is pressed after the pause; through cmd at once."""
    program = shlex.split(args.wrapper) + (
        ["cmd", "/c", windows_path(args.program)] if through_cmd
        else [os.path.abspath(args.program)]) + list(options)
    # The pane's own echo off: a key that arrives before wine's console has
    # taken the terminal would be echoed by the terminal and by the console.
    command = 'stty -isig -echo; %s; echo "%s"; exec sleep 600' % (
        shlex.join(program), EXIT_LINE % "$?")
    pane = Pane(args.tmux, folder, "sh -c %s" % shlex.quote(command))
    try:
        shown = ""
        for output, typed in transcript.steps(session):
            shown += harness.as_screen(output)
            if not typed:
                break
            if not pane.wait_for(normalized(shown)):
                return ["before typing %r: %s" %
                        (typed, difference(normalized(shown), pane.screen()))]
            text = typed.decode("cp949")
            pane.type(text)
            if text not in NOT_ECHOED:
                shown += text
        if not through_cmd:
            shown += PAUSE
            if not pane.wait_for(normalized(shown)):
                return ["no pause: " + difference(normalized(shown),
                                                  pane.screen())]
            pane.text(PAUSE_KEY)
            shown += "\n"
        expected = normalized(shown) + [EXIT_LINE % status]
        if pane.wait_for(expected):
            return []
        return ["at the end: " + difference(expected, pane.screen())]
    finally:
        pane.close()


def add_and_list(args, results, folder):
    """The first session, then the file it saved."""
    os.mkdir(folder)
    results.case("add and list", run_session(args, ADD_AND_LIST, folder))
    path = os.path.join(folder, SAVED_NAME)
    expected = transcript.split_session(SAVED)[1].replace(b"\n", b"\r\n")
    if not os.path.isfile(path):
        results.case("the saved file", [
            "%s was not saved under its name: %r" %
            (SAVED_NAME, sorted(os.listdir(folder)))])
    else:
        with open(path, "rb") as f:
            results.check(f.read() == expected,
                          "%s does not hold the table" % SAVED_NAME)


def careful(args, results, folder):
    """-i -v over a file that exists, then the file."""
    os.mkdir(folder)
    path = os.path.join(folder, "list.txt")
    with open(path, "wb") as f:
        f.write(b"old\r\n")
    session = CAREFUL % {
        "replace": "같은 이름의 파일이 이미 있습니다. 바꾸시겠습니까? (y/n) ",
        "delete": "이 사원의 정보를 삭제하시겠습니까? (y/n) ",
        "path": windows_path(path), "question": harness.QUESTION}
    results.case("-i -v", run_session(args, session, folder,
                                      options=["-i", "-v"]))
    expected = transcript.split_session(CAREFUL_SAVED)[1].replace(
        b"\n", b"\r\n")
    with open(path, "rb") as f:
        results.check(f.read() == expected, "-i -v: y did not replace the file")


def wait_for_file(path, ending):
    """True once the file at `path` ends with `ending`."""
    deadline = time.monotonic() + TIMEOUT_SECONDS
    while time.monotonic() < deadline:
        if os.path.exists(path):
            with open(path, "rb") as file:
                if file.read().endswith(ending):
                    return True
        time.sleep(0.05)
    return False


def question_beside_a_file(args, results, folder):
    """The answers typed at the console, the output going to a file: the
    question before unsaved changes are lost is shown in the console window
    (CONOUT$) and never written into the file."""
    os.mkdir(folder)
    program = shlex.split(args.wrapper) + [os.path.abspath(args.program)]
    command = 'stty -isig -echo; %s > out.txt; echo "%s"; exec sleep 600' % (
        shlex.join(program), EXIT_LINE % "$?")
    pane = Pane(args.tmux, folder, "sh -c %s" % shlex.quote(command))
    failures = []
    try:
        # Each answer once the file shows its question, as a person would
        # type it once the question is read; the last is the question's.
        out = os.path.join(folder, "out.txt")
        steps = ((harness.MENU, "1"), (harness.KIND, "2"), (harness.NAME, "김"),
                 (harness.RESIDENT, "1"), (harness.ADDRESS, "부산"),
                 (harness.DATE, "2008 1 2"),
                 (harness.KIND_PROMPTS["2"][0], "20"), (harness.MENU, "q"))
        for prompt, answer in steps:
            if not wait_for_file(out, harness.cp949(prompt).replace(
                    b"\n", b"\r\n")):
                failures.append("the file never ended with %r" % prompt)
                break
            pane.type(answer + "\n")
        question = harness.QUESTION.rstrip()
        if not pane.wait_until(lambda screen: any(
                line.endswith(question) for line in screen)):
            failures.append("the question never showed: " +
                            "\n".join(pane.screen()))
        pane.type("y\n")
        if not pane.wait_until(lambda screen: PAUSE.rstrip() in screen):
            failures.append("the pause never showed: " +
                            "\n".join(pane.screen()))
        pane.text(PAUSE_KEY)
        if not pane.wait_until(lambda screen: EXIT_LINE % 0 in screen):
            failures.append("no [exit 0]: " + "\n".join(pane.screen()))
    finally:
        pane.close()
    with open(os.path.join(folder, "out.txt"), "rb") as file:
        written = file.read()
    if harness.QUESTION.rstrip().encode("cp949") in written or \
            PAUSE.rstrip().encode("cp949") in written or \
            not written.endswith(harness.CLOSING.encode("cp949")[:-1] +
                                 b"\r\n"):
        failures.append("the file holds %r" % written[-200:])
    results.case("the question beside a file", failures)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wrapper", required=True)
    parser.add_argument("--tmux", required=True)
    parser.add_argument("--korean", action="store_true",
                        help="the display language is Korean")
    parser.add_argument("program")
    args = parser.parse_args()
    results = harness.Results()
    with tempfile.TemporaryDirectory() as folder:
        if results.wanted("add and list"):
            add_and_list(args, results, os.path.join(folder, "add"))
        for name, session, status, through_cmd in (
                ("cancel", CANCEL_AND_END, 0, False),
                ("unsaved", UNSAVED, 0, False),
                ("wine's Ctrl-C",
                 WINE_CTRL_C % {"read_failed": READ_FAILED[args.korean]}, 1,
                 False),
                ("through cmd, no pause", QUIT, 0, True)):
            if not results.wanted(name):
                continue
            os.mkdir(os.path.join(folder, name))
            results.case(name, run_session(args, session,
                                           os.path.join(folder, name),
                                           status, through_cmd))
        if results.wanted("-i -v"):
            careful(args, results, os.path.join(folder, "careful"))
        if results.wanted("the question beside a file"):
            question_beside_a_file(args, results,
                                   os.path.join(folder, "beside"))
    return results.finish()


if __name__ == "__main__":
    sys.exit(main())
