"""Keys typed at a pseudo-terminal, one answer at a time: Ctrl-D, Ctrl-C,
corrections and a terminal that goes away.

The program reads a pseudo-terminal through the kernel's own line editing
(standard output a pipe, or a CP949 terminal), and each key is typed only
once the program has asked for it, as a person would type:

- Ctrl-D inside a dialogue, or after text typed without Enter, abandons the
  dialogue and the menu comes back with the register intact; Ctrl-C does the
  same; Ctrl-C at the menu shows the menu again and drops what was typed.
- With unsaved changes q and Ctrl-D ask first; after a save Ctrl-D ends at
  once with the closing text and status 0.
- At a CP949 terminal a lone lead byte that Backspace left at the end of a
  line is dropped.
- A hang-up ends the run with status 1, through the kernel's line editing and
  through the line editor alike.

usage: typing_sessions.py PROGRAM
"""

import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "support"))
import harness  # noqa: E402
from harness import Failed  # noqa: E402

MENU = harness.MENU
KIND = harness.KIND
NAME = harness.NAME
QUESTION = harness.QUESTION
CLOSING = harness.CLOSING
CTRL_C = "\x03"
CTRL_D = "\x04"


def open_session(program, folder, variables, output_to_terminal,
                 errors=None):
    """The program with a pseudo-terminal as standard input, and standard
    output on a pipe or on the same terminal."""
    return harness.Terminal(
        program, harness.terminal_environment(dict(variables, HOME=folder)),
        folder=folder, output_to_terminal=output_to_terminal, errors=errors)


def add(session, encoding, name, answers="1\n서울\n2007 3 5\n150\n"):
    session.type("1\n", encoding)
    session.expect(KIND, "cp949")
    session.type("1\n", encoding)
    session.expect(NAME, "cp949")
    session.type(name, encoding)
    session.type("\n" + answers, encoding)
    session.expect(MENU, "cp949")


def table_rows(names):
    # A Hangul syllable takes two bytes of the name's six-byte column.
    return "".join("[%2d] 일반직 %s 1              서울                     "
                   "2007.3 .5    150만원\n" % (i, name.ljust(6 - len(name)))
                   for i, name in enumerate(names))


def kernel_line_editing(program, folder):
    """Standard input a UTF-8 terminal, standard output a pipe (CP949)."""
    s = open_session(program, folder, {"LANG": "C.UTF-8"}, False)
    s.expect(MENU, "cp949")
    add(s, "utf-8", "홍길동")
    for abandon in (CTRL_D, "abc" + CTRL_D + CTRL_D, CTRL_C):
        s.type("1\n", "utf-8")
        s.expect(KIND, "cp949")
        s.type("1\n", "utf-8")
        s.expect(NAME, "cp949")
        s.type(abandon, "utf-8")
        s.expect("\n" + MENU, "cp949")
    add(s, "utf-8", "김")
    s.type("12" + CTRL_C, "utf-8")
    s.expect(MENU, "cp949")
    s.type("4\n", "utf-8")
    s.expect("[no]", "cp949")
    s.expect("\n" + table_rows(["홍길동", "김"]) + MENU, "cp949")
    s.type("q\n", "utf-8")
    s.expect(QUESTION, "cp949")
    s.type("n\n", "utf-8")
    s.expect(MENU, "cp949")
    s.type(CTRL_D, "utf-8")
    s.expect("\n" + QUESTION, "cp949")
    s.type(CTRL_C, "utf-8")
    s.expect("\n" + MENU, "cp949")
    s.type("5\n목록.txt\n", "utf-8")
    s.expect(MENU, "cp949")
    s.type(CTRL_D, "utf-8")
    s.expect("\n" + CLOSING, "cp949")
    status = s.status()
    if status != 0:
        raise Failed("status %d after Ctrl-D" % status)
    with open(os.path.join(folder, "목록.txt"), "rb") as f:
        if table_rows(["홍길동", "김"]).encode("cp949") not in f.read():
            raise Failed("the saved table lost an employee")


def cp949_terminal(program, folder):
    """One CP949 terminal; Backspace has left half of 동 on the name."""
    s = open_session(program, folder, {"LANG": "ko_KR.CP949"}, True)
    s.expect(MENU, "cp949")
    add(s, "cp949", "홍길동".encode("cp949")[:5])
    s.type("4\n", "cp949")
    s.expect("\n" + table_rows(["홍길"]) + MENU, "cp949")


def hang_up(program, folder, variables, output_to_terminal):
    """The run ends as after a failed read, not as after Ctrl-D."""
    errors = os.path.join(folder, "errors")
    s = open_session(program, folder, variables, output_to_terminal, errors)
    s.expect(" >> ", "cp949" if not output_to_terminal else "utf-8")
    s.hang_up()
    status = s.status()
    with open(errors, "rb") as f:
        told = f.read()
    if status != 1 or b"cannot read standard input" not in told:
        raise Failed("status %d, standard error %r" % (status, told))


def main():
    program = os.path.abspath(sys.argv[1])
    sessions = [
        ("kernel line editing", kernel_line_editing),
        ("CP949 terminal", cp949_terminal),
        ("hang-up, kernel line editing",
         lambda p, f: hang_up(p, f, {"LANG": "C.UTF-8"}, False)),
        ("hang-up, line editor",
         lambda p, f: hang_up(p, f, {"LANG": "C.UTF-8"}, True)),
    ]
    results = harness.Results()
    for name, run in sessions:
        if not results.wanted(name):
            continue
        with tempfile.TemporaryDirectory() as folder:
            try:
                run(program, folder)
                results.case(name, [])
            except Failed as failure:
                results.case(name, [failure])
    return results.finish()


if __name__ == "__main__":
    sys.exit(main())
