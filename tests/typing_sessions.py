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
- With -i -v, Ctrl-D at the question before a file is replaced and Ctrl-C
  at the one before a deletion keep the file and the employee; yes goes
  ahead, and the save is reported with the file's full path.
- The line editor rings the bell for a character past a name's 9 bytes.
- At a CP949 terminal a lone lead byte that Backspace left at the end of a
  line is dropped.
- A hang-up ends the run with status 1, through the kernel's line editing and
  through the line editor alike, and so does SIGHUP with the terminal still
  there.
- Text pasted between a terminal's paste markers is the answer, as typed.
- SIGHUP or SIGINT that comes while the prompt is being written, after the
  program looked for signals and before it waits for a key, has its effect
  at once (under strace, which holds up every write, the signal is sent
  while the prompt's write is held).

usage: typing_sessions.py PROGRAM PLAIN_PROGRAM
(PLAIN_PROGRAM, the build without sanitizers, is the one run under strace:
the sanitizers make writes of their own, which strace would hold up too.)
"""

import os
import shutil
import signal
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [HERE, os.path.join(HERE, "support")]
import transcript  # noqa: E402
import harness  # noqa: E402
from harness import Failed, cp949  # noqa: E402

# In a session, ^C and ^D typed are the control keys.
CONTROL_KEYS = ((b"^C", b"\x03"), (b"^D", b"\x04"))
TEXTS = {"question": harness.QUESTION}
TABLE = """\
[ 0] 일반직 홍길동 1              서울                     2007.3 .5    150만원
[ 1] 일반직 김     1              서울                     2007.3 .5    150만원
"""

# Ctrl-D on an empty answer or after text typed without Enter, and Ctrl-C,
# abandon the add dialogue with the register intact; Ctrl-C at the menu
# drops what was typed. With unsaved changes q and Ctrl-D ask first, on the
# terminal, so the pipe never gets the question; n and Ctrl-C go back;
# after the save Ctrl-D ends the run.
KERNEL_LINE_EDITING = """\
⟦banner⟧⟦menu⟧⟦add 1|홍길동|1|서울|2007 3 5|150⟧
⟦menu⟧«1»
직원의 종류를 입력하세요(1=일반직, 2=임시직, 3=세일즈) :«1»
직원의 정보를 입력하세요 
이름: «^D»⟦nl⟧⟦menu⟧«1»
직원의 종류를 입력하세요(1=일반직, 2=임시직, 3=세일즈) :«1»
직원의 정보를 입력하세요 
이름: «abc^D^D»⟦nl⟧⟦menu⟧«1»
직원의 종류를 입력하세요(1=일반직, 2=임시직, 3=세일즈) :«1»
직원의 정보를 입력하세요 
이름: «^C»⟦nl⟧⟦menu⟧⟦add 1|김|1|서울|2007 3 5|150⟧
⟦menu⟧«12^C»⟦menu⟧«4»
⟦header⟧
%(table)s⟦menu⟧«q»
«n»
⟦menu⟧«^D»⟦nl⟧«^C»⟦menu⟧«5»
저장할 파일 이름을 입력하세요 >>«목록.txt»
⟦menu⟧«^D»⟦nl⟧프로그램을 종료합니다. 
""" % dict(TEXTS, table=TABLE)

# Backspace at a CP949 terminal has left the lead byte of 동 at the end of
# the name, which is dropped.
CP949_TERMINAL = """\
⟦banner⟧⟦menu⟧«1»
직원의 종류를 입력하세요(1=일반직, 2=임시직, 3=세일즈) :«1»
직원의 정보를 입력하세요 
이름: «홍길⟦B5⟧»
주민번호: «1»
주소: «서울»
입사일자: 년 월 일(예, 2007 11 21)«2007 3 5»
기본 월급여(만원): «150»
⟦menu⟧«4»
⟦header⟧
[ 0] 일반직 홍길   1              서울                     2007.3 .5    150만원
⟦menu⟧«q»
%(question)s«y»
프로그램을 종료합니다. 
""" % TEXTS


# With -i -v: Ctrl-D at the question before a file is replaced, and Ctrl-C
# at the one before a deletion, keep what is there; a yes goes ahead, and the
# save is reported with the file's full path.
CAREFUL = """\
⟦banner⟧⟦menu⟧⟦add 1|홍길동|1|서울|2007 3 5|150⟧
⟦menu⟧«5»
저장할 파일 이름을 입력하세요 >>«list.txt»
%(replace)s«^D»⟦nl⟧⟦menu⟧«5»
저장할 파일 이름을 입력하세요 >>«list.txt»
%(replace)s«y»
%(folder)s/list.txt 파일에 사원 1명을 저장했습니다. 
⟦menu⟧«6»
삭제할 사원이름을 입력하세요 >> «홍길동»
%(record)s
%(delete)s«^C»⟦nl⟧⟦menu⟧«6»
삭제할 사원이름을 입력하세요 >> «홍길동»
%(record)s
%(delete)s«예»
홍길동의 정보가 삭제되었습니다. 
⟦menu⟧«q»
%(question)s«y»
프로그램을 종료합니다. 
"""


def open_session(program, folder, variables, output_to_terminal,
                 errors=None, arguments=()):
    """The program with a pseudo-terminal as standard input, and standard
    output on a pipe or on the same terminal."""
    return harness.Terminal(
        program, harness.terminal_environment(dict(variables, HOME=folder)),
        arguments=arguments, folder=folder,
        output_to_terminal=output_to_terminal, errors=errors)


def type_session(terminal, session, encoding):
    """Types `session`, written in the transcript notation, in `encoding`:
    each answer once the output before it is exactly what the session
    shows. The program must then end with status 0 and write nothing
    more."""
    for output, typed in transcript.steps(session):
        terminal.expect_exactly(output)
        for key, byte in CONTROL_KEYS:
            typed = typed.replace(key, byte)
        if encoding != "cp949":
            typed = typed.decode("cp949").encode(encoding)
        terminal.type(typed)
    status = terminal.status()
    if status != 0:
        raise Failed("status %d at the end" % status)
    if len(terminal.shown) != terminal.seen:
        raise Failed("wrote more at the end: %r" %
                     bytes(terminal.shown[terminal.seen:]))


def kernel_line_editing(program, folder):
    """Standard input a UTF-8 terminal, standard output a pipe: a C locale
    names no codeset, so the terminal speaks UTF-8 and the pipe CP949."""
    type_session(open_session(program, folder, {"LANG": "C"}, False),
                 KERNEL_LINE_EDITING, "utf-8")
    with open(os.path.join(folder, "목록.txt"), "rb") as f:
        if TABLE.encode("cp949") not in f.read():
            raise Failed("the saved table lost an employee")


def cp949_terminal(program, folder):
    """One CP949 terminal for both streams."""
    type_session(open_session(program, folder, {"LANG": "ko_KR.CP949"}, True),
                 CP949_TERMINAL, "cp949")


def hang_up(program, folder, variables, output_to_terminal, by_signal=False):
    """The run ends as after a failed read, not as after Ctrl-D: when the
    terminal goes away, and when SIGHUP says it has, though it is still
    there."""
    errors = os.path.join(folder, "errors")
    s = open_session(program, folder, variables, output_to_terminal, errors)
    s.expect(" >> ", "cp949" if not output_to_terminal else "utf-8")
    if by_signal:
        os.kill(s.pid, signal.SIGHUP)
    else:
        s.hang_up()
    status = s.status()
    with open(errors, "rb") as f:
        told = f.read()
    if status != 1 or b"cannot read standard input" not in told:
        raise Failed("status %d, standard error %r" % (status, told))


# Each prompt of an add, then a save, as its ASCII end, with what answers
# it; the name and the resident number are pasted, markers and all.
PASTED = ((" >> ", b"1\n"), (") :", b"1\n"),
          (": ", b"\x1b[200~Kim\x1b[201~\n"),
          (": ", b"\x1b[200~1\x1b[201~\n"), (": ", b"x\n"),
          ("21)", b"2007 3 5\n"), (": ", b"150\n"), (" >> ", b"5\n"),
          (">>", b"\x1b[200~list.txt\x1b[201~\n"), (" >> ", b"q\n"))


def pasted(program, folder, output_to_terminal):
    """The paste markers are taken out, whether the line editor or the
    kernel's line editing reads them."""
    s = open_session(program, folder, {"LANG": "C.UTF-8"}, output_to_terminal)
    for prompt, keys in PASTED:
        s.expect(prompt, "utf-8")
        s.type(keys)
    status = s.status()
    try:
        with open(os.path.join(folder, "list.txt"), "rb") as f:
            table = f.read()
    except OSError as error:
        raise Failed("nothing saved as list.txt: %s" % error)
    row = cp949("[ 0] 일반직 Kim    1              x ")
    if status != 0 or row not in table:
        raise Failed("status %d, saved %r" % (status, table))


# Long enough to send the signal while a write is held, on a loaded machine.
WRITE_DELAY_MICROSECONDS = 500000


def held_in_write(pid):
    """Whether `pid`, traced, is stopped in a write(2) strace holds up."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
        with open("/proc/%d/syscall" % pid) as f:
            call = f.read().split()[0]
    except (OSError, IndexError):
        return False
    return state == "t" and call == "1"


def traced_child(pid):
    """The process strace (`pid`) started."""
    deadline = time.monotonic() + harness.TIMEOUT_SECONDS
    while time.monotonic() < deadline:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
            children = f.read().split()
        if children:
            return int(children[0])
        time.sleep(0.01)
    raise Failed("strace started nothing")


def signal_during_prompt(program, folder, number, output_to_terminal):
    """SIGHUP ends the run with status 1, SIGINT shows the menu again,
    without a key being typed."""
    errors = os.path.join(folder, "errors")
    s = harness.Terminal(
        shutil.which("strace"),
        harness.terminal_environment({"LANG": "C.UTF-8", "HOME": folder}),
        arguments=["-qq", "-o", "/dev/null", "-e", "trace=write", "-e",
                   "inject=write:delay_exit=%d" % WRITE_DELAY_MICROSECONDS,
                   program],
        folder=folder, output_to_terminal=output_to_terminal, errors=errors)
    encoding = "utf-8" if output_to_terminal else "cp949"
    s.expect(" >> ", encoding)
    pid = traced_child(s.pid)
    deadline = time.monotonic() + harness.TIMEOUT_SECONDS
    while not held_in_write(pid):
        if time.monotonic() > deadline:
            raise Failed("the prompt's write was never held")
        time.sleep(0.001)
    os.kill(pid, number)
    if number == signal.SIGINT:
        s.expect(" >> ", encoding)
        s.type(b"q\n")
        expected = 0
    else:
        expected = 1
    status = s.status()
    with open(errors, "rb") as f:
        told = f.read()
    if status != expected or (expected == 1 and
                              b"cannot read standard input" not in told):
        raise Failed("status %d, standard error %r" % (status, told))


def careful(program, folder):
    """-i -v at one CP949 terminal, over a file that exists."""
    saved = os.path.join(folder, "list.txt")
    with open(saved, "wb") as f:
        f.write(b"old\n")
    session = CAREFUL % dict(
        TEXTS, folder=os.path.realpath(folder),
        record=TABLE.split("\n")[0][len("[ 0] "):],
        replace="같은 이름의 파일이 이미 있습니다. 바꾸시겠습니까? (y/n) ",
        delete="이 사원의 정보를 삭제하시겠습니까? (y/n) ")
    terminal = open_session(program, folder, {"LANG": "ko_KR.CP949"}, True,
                            arguments=["-i", "-v"])
    before = None
    for output, typed in transcript.steps(session):
        terminal.expect_exactly(output)
        if "바꾸시겠습니까".encode("cp949") in output and typed.startswith(b"y"):
            with open(saved, "rb") as f:
                before = f.read()
        for key, byte in CONTROL_KEYS:
            typed = typed.replace(key, byte)
        terminal.type(typed)
    if terminal.status() != 0:
        raise Failed("status %d at the end" % terminal.status())
    with open(saved, "rb") as f:
        after = f.read()
    if before != b"old\n" or TABLE.split("\n")[0].encode("cp949") not in after:
        raise Failed("before the yes the file held %r, after it %r" %
                     (before, after))


def bell_past_the_limit(program, folder):
    """The line editor rings the bell for a character a name would not
    keep, and takes none past it (the terminal echoes, or the editor would
    not edit)."""
    terminal = harness.Terminal(
        program, harness.terminal_environment({"LANG": "C.UTF-8",
                                               "HOME": folder}),
        folder=folder, raw=False)
    terminal.expect(" >> ", "utf-8")
    terminal.type(b"2\n")
    terminal.expect(harness.SEARCH, "utf-8")
    terminal.type("황보세종대".encode())
    terminal.expect("황보세종\a", "utf-8")
    terminal.type(b"\x03")
    terminal.expect(" >> ", "utf-8")
    terminal.type(b"q\n")
    if terminal.status() != 0:
        raise Failed("status %d at the end" % terminal.status())


def main():
    program = os.path.abspath(sys.argv[1])
    plain = os.path.abspath(sys.argv[2])
    sessions = [
        ("kernel line editing", kernel_line_editing),
        ("CP949 terminal", cp949_terminal),
        ("-i -v at a CP949 terminal", careful),
        ("the bell past a name's 9 bytes", bell_past_the_limit),
        ("hang-up, kernel line editing",
         lambda p, f: hang_up(p, f, {"LANG": "C.UTF-8"}, False)),
        ("hang-up, line editor",
         lambda p, f: hang_up(p, f, {"LANG": "C.UTF-8"}, True)),
        ("SIGHUP, kernel line editing",
         lambda p, f: hang_up(p, f, {"LANG": "C.UTF-8"}, False, True)),
        ("SIGHUP, line editor",
         lambda p, f: hang_up(p, f, {"LANG": "C.UTF-8"}, True, True)),
        ("pasted answers, kernel line editing",
         lambda p, f: pasted(p, f, False)),
        ("pasted answers, line editor", lambda p, f: pasted(p, f, True)),
    ] + [
        ("%s while the prompt is written, %s" % (
            signal.Signals(number).name,
            "line editor" if editor else "kernel line editing"),
         lambda _, f, number=number, editor=editor: signal_during_prompt(
             plain, f, number, editor))
        for number in (signal.SIGHUP, signal.SIGINT)
        for editor in (False, True)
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
