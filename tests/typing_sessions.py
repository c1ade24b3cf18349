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
import pty
import select
import sys
import tempfile
import termios
import time

TIMEOUT_SECONDS = 30
MENU = ("\n아래의 메뉴에서 원하는 기능을 선택하세요? \n \n"
        " 1. 사원 추가\n 2. 사원 검색(이름)\n 3. 사원 정보수정(주소, 기본급여)\n"
        " 4. 전체 사원 출력\n 5. 전체 사원 파일 출력\n 6. 사원 삭제\n"
        " q. 종료 \n \n >> ")
KIND = "직원의 종류를 입력하세요(1=일반직, 2=임시직, 3=세일즈) :"
NAME = "직원의 정보를 입력하세요 \n이름: "
QUESTION = "저장하지 않은 변경 내용이 있습니다. 그래도 종료하시겠습니까? (y/n) "
CLOSING = "프로그램을 종료합니다. \n"
CTRL_C = "\x03"
CTRL_D = "\x04"


class Failed(Exception):
    pass


class Session:
    """The program with a pseudo-terminal as standard input, and standard
    output on a pipe or on the same terminal."""

    def __init__(self, program, folder, variables, output_to_terminal,
                 errors=None):
        read_end, write_end = os.pipe()
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"),
               "TERM": "xterm", "HOME": folder}
        env.update(variables)
        self.pid, self.master = pty.fork()
        if self.pid == 0:
            try:
                os.chdir(folder)
                if not output_to_terminal:
                    os.dup2(write_end, 1)
                if errors is not None:
                    os.dup2(os.open(errors, os.O_WRONLY | os.O_CREAT), 2)
                os.execve(program, [program], env)
            finally:
                os._exit(127)
        os.close(write_end)
        attributes = termios.tcgetattr(self.master)
        attributes[1] &= ~termios.OPOST
        attributes[3] &= ~termios.ECHO
        termios.tcsetattr(self.master, termios.TCSANOW, attributes)
        self.output = self.master if output_to_terminal else read_end
        self.open_ends = [self.master, read_end]
        self.shown = bytearray()
        self.seen = 0

    def expect(self, text, encoding):
        """Waits until `text` is written after what was expected before."""
        wanted = text.encode(encoding) if isinstance(text, str) else text
        deadline = time.monotonic() + TIMEOUT_SECONDS
        while True:
            at = self.shown.find(wanted, self.seen)
            if at >= 0:
                self.seen = at + len(wanted)
                return
            if not self._read(deadline):
                raise Failed("never wrote %r; after %r" % (
                    text, bytes(self.shown[self.seen:])[-300:]))

    def _read(self, deadline):
        """Reads what comes before `deadline`; False once output has ended
        or the time is up."""
        while self.output in self.open_ends:
            left = deadline - time.monotonic()
            ready, _, _ = select.select(self.open_ends, [], [], max(left, 0))
            if not ready:
                return False
            for end in ready:
                try:
                    data = os.read(end, 4096)
                except OSError:  # the program ended and closed the terminal
                    data = b""
                if not data:
                    self.open_ends.remove(end)
                elif end == self.output:
                    self.shown += data
                    return True
        return False

    def type(self, keys, encoding):
        """Types `keys`: text in `encoding`, or bytes as they are."""
        os.write(self.master,
                 keys if isinstance(keys, bytes) else keys.encode(encoding))

    def hang_up(self):
        self.open_ends.remove(self.master)
        os.close(self.master)
        self.master = None

    def status(self):
        """Waits for the end of the program; its exit status."""
        deadline = time.monotonic() + TIMEOUT_SECONDS
        while self._read(deadline):
            pass
        _, status = os.waitpid(self.pid, 0)
        if self.master is not None:
            os.close(self.master)
        return os.waitstatus_to_exitcode(status)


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
    s = Session(program, folder, {"LANG": "C.UTF-8"}, False)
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
    s = Session(program, folder, {"LANG": "ko_KR.CP949"}, True)
    s.expect(MENU, "cp949")
    add(s, "cp949", "홍길동".encode("cp949")[:5])
    s.type("4\n", "cp949")
    s.expect("\n" + table_rows(["홍길"]) + MENU, "cp949")


def hang_up(program, folder, variables, output_to_terminal):
    """The run ends as after a failed read, not as after Ctrl-D."""
    errors = os.path.join(folder, "errors")
    s = Session(program, folder, variables, output_to_terminal, errors)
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
    failures = 0
    for name, run in sessions:
        with tempfile.TemporaryDirectory() as folder:
            try:
                run(program, folder)
            except Failed as failure:
                failures += 1
                print("FAIL %s: %s" % (name, failure))
    print("%d of %d sessions passed" % (len(sessions) - failures,
                                        len(sessions)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
