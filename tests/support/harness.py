"""What every runner in tests/ shares.

- The program's fixed texts, in readable UTF-8 (`cp949()` gives their bytes).
- `as_screen()`: CP949 bytes as a screen shows them, "?" for each byte that
  is no character.
- `Terminal`: the program with a pseudo-terminal as standard input, standard
  output or both.
- `Tmux`: one tmux server of a runner's own, with the program in its one
  pane, for tests that read the screen as a person sees it.
- `Results`: counts what passed and failed, prints each failure, and ends
  every runner with the same closing line, `N passed, N failed`. With
  ONLY_CASE set in the environment, a runner runs only the cases whose name
  holds that text.

A runner in tests/ finds this module with

    sys.path.insert(0, os.path.join(os.path.dirname(
        os.path.abspath(__file__)), "support"))
    import harness  # noqa: E402
"""

import locale
import os
import pty
import select
import subprocess
import tempfile
import termios
import time

TIMEOUT_SECONDS = 30

BANNER = "\n 사원(급여)관리 프로그램 Version 1.1\n"
MENU = ("\n아래의 메뉴에서 원하는 기능을 선택하세요? \n \n"
        " 1. 사원 추가\n 2. 사원 검색(이름)\n 3. 사원 정보수정(주소, 기본급여)\n"
        " 4. 전체 사원 출력\n 5. 전체 사원 파일 출력\n 6. 사원 삭제\n"
        " q. 종료 \n \n >> ")
# The table header, without its line break.
HEADER = ("[no] [종류] [이름] [  주민번호  ] [      주     소      ] "
          "[ 입사일 ] [ 급여액 ]")
KIND = "직원의 종류를 입력하세요(1=일반직, 2=임시직, 3=세일즈) :"
NAME = "직원의 정보를 입력하세요 \n이름: "
RESIDENT = "주민번호: "
ADDRESS = "주소: "
DATE = "입사일자: 년 월 일(예, 2007 11 21)"
# The figures the add dialogue asks for, by kind.
KIND_PROMPTS = {
    "1": ["기본 월급여(만원): "],
    "2": ["기본 일한 날짜: "],
    "3": ["기본 월급여(만원): ", "기본 판매량: "],
}
SEARCH = "검색할 사원이름을 입력하세요. >> "
SAVE = "저장할 파일 이름을 입력하세요 >>"
QUESTION = "저장하지 않은 변경 내용이 있습니다. 그래도 종료하시겠습니까? (y/n) "
CLOSING = "프로그램을 종료합니다. \n"
SAVE_FAILED = "파일을 저장하지 못했습니다. \n"
OUT_OF_MEMORY = "메모리가 부족하여 처리하지 못했습니다. \n"

# Scripts are read and written, and saved files named, by the locale's rule,
# not the machine's. Under this one a script speaks CP949, as runners that
# feed CP949 need, and a name is created under its typed CP949 bytes; under
# UTF8_ENVIRONMENT a script speaks UTF-8 and a name is spelled in UTF-8.
# wine spells a Windows name in the locale's codeset, so it needs a UTF-8
# one; its ANSI code page is 1252 under this one, whose pipes carry CP949.
#
# The program's messages on standard error are told in the language of the
# locale's messages category (LC_ALL, LC_MESSAGES, LANG): english_messages()
# gives a locale for the streams and names with the messages in English, as
# a case that compares them as scripts see them needs.
def english_messages(locale, base=None):
    """`base` (the environment) with `locale` for everything but the
    messages, which are in English."""
    env = {name: value for name, value in (base or os.environ).items()
           if name not in ("LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANG")}
    env.update(LANG=locale, LC_MESSAGES="C")
    return env


ENVIRONMENT = english_messages("ko_KR.CP949")
UTF8_ENVIRONMENT = dict(os.environ, LC_ALL="C.UTF-8")
WINE_ENVIRONMENT = dict(os.environ, LC_ALL="C.UTF-8")
# Other programs whose output a runner reads (strace, groff, dpkg-deb) say
# it in English and UTF-8 under this one, whatever the machine's language.
TOOL_ENVIRONMENT = dict(
    {name: value for name, value in os.environ.items()
     if name != "LANGUAGE"}, LC_ALL="C.UTF-8")


def require_locales(*names):
    """Ends the runner with a clear message unless the C library has every
    locale in `names`: under one it does not have, a program runs in the C
    locale without a word, and the case would not test what it says."""
    missing = []
    for name in names:
        try:
            locale.setlocale(locale.LC_CTYPE, name)
        except locale.Error:
            missing.append(name)
    locale.setlocale(locale.LC_CTYPE, "")
    if missing:
        raise SystemExit(
            "the locales %s are missing; generate them as root with "
            "tools/ensure-deps.sh test (localedef -i ko_KR -f CHARMAP NAME)"
            % ", ".join(missing))


# Every runner runs the program under these two.
require_locales(ENVIRONMENT["LANG"], UTF8_ENVIRONMENT["LC_ALL"])


def cp949(text):
    """The bytes of `text` in CP949, from Python's own codec."""
    return text.encode("cp949")


def readable(data):
    """CP949 bytes for a failure message, bad bytes as escapes."""
    return data.decode("cp949", errors="backslashreplace")


def first_difference(expected, actual):
    """A readable account of where two outputs part."""
    at = next((i for i, (a, b) in enumerate(zip(expected, actual)) if a != b),
              min(len(expected), len(actual)))
    start = max(0, expected.rfind(b"\n", 0, at) + 1)
    return ("first difference at byte %d\n  expected: %r\n  actual:   %r" %
            (at, readable(expected[start:at + 60]),
             readable(actual[start:at + 60])))


def as_screen(data):
    """CP949 bytes as a screen shows them: "?" for each byte that is no
    character."""
    text = []
    while data:
        try:
            text.append(data.decode("cp949"))
            break
        except UnicodeDecodeError as error:
            text.append(data[:error.start].decode("cp949") + "?")
            data = data[error.start + 1:]
    return "".join(text)


def terminal_environment(variables):
    """A bare environment for a program at a terminal, plus `variables`."""
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm"}
    env.update(variables)
    return env


class Failed(Exception):
    """What a session saw go wrong."""


class Terminal:
    """The program with a pseudo-terminal as standard input, standard output
    or both.

    `given` (bytes) puts standard input on a file holding them instead of
    the terminal; `output_to_terminal=False` puts standard output on a pipe;
    `errors` names a file for standard error. With `raw`, the terminal has
    echo and output post-processing turned off, so what arrives is exactly
    what the program wrote.
    """

    def __init__(self, program, env, *, arguments=(), folder=None,
                 given=None, output_to_terminal=True, errors=None, raw=True):
        read_end, write_end = os.pipe()
        # The child says on this pipe that the terminal is set up.
        ready_read, ready_write = os.pipe()
        with tempfile.TemporaryFile() as given_file:
            if given is not None:
                given_file.write(given)
                given_file.seek(0)
            self.pid, self.master = pty.fork()
            if self.pid == 0:
                try:
                    if raw:
                        # Set by the child on its own terminal before the
                        # program starts, so nothing it writes first is
                        # echoed or has \n turned into \r\n on the way out.
                        attributes = termios.tcgetattr(0)
                        attributes[1] &= ~termios.OPOST
                        attributes[3] &= ~termios.ECHO
                        termios.tcsetattr(0, termios.TCSANOW, attributes)
                    os.write(ready_write, b"!")
                    if folder is not None:
                        os.chdir(folder)
                    if given is not None:
                        os.dup2(given_file.fileno(), 0)
                    if not output_to_terminal:
                        os.dup2(write_end, 1)
                    if errors is not None:
                        os.dup2(os.open(errors, os.O_WRONLY | os.O_CREAT), 2)
                    os.execve(program, [program] + list(arguments), env)
                finally:
                    os._exit(127)
        os.close(write_end)
        # Nothing may be typed before the terminal has stopped echoing.
        os.close(ready_write)
        os.read(ready_read, 1)
        os.close(ready_read)
        self.output = self.master if output_to_terminal else read_end
        self.read_end = read_end
        self.open_ends = [self.master, read_end]
        self.shown = bytearray()
        self.seen = 0

    def expect(self, text, encoding="cp949"):
        """Waits until `text` (str in `encoding`, or bytes) is written after
        what was expected before."""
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

    def expect_exactly(self, wanted):
        """Waits for the next len(wanted) bytes of output, which must be
        `wanted` exactly."""
        deadline = time.monotonic() + TIMEOUT_SECONDS
        while len(self.shown) - self.seen < len(wanted):
            if not self._read(deadline):
                break
        got = bytes(self.shown[self.seen:self.seen + len(wanted)])
        if got != wanted:
            raise Failed("output after byte %d: %s" % (
                self.seen, first_difference(wanted, got)))
        self.seen += len(wanted)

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

    def type(self, keys, encoding="cp949"):
        """Types `keys`: text in `encoding`, or bytes as they are."""
        os.write(self.master,
                 keys if isinstance(keys, bytes) else keys.encode(encoding))

    def type_all(self, keys):
        """Types `keys` (bytes), however many: the output is read meanwhile,
        so a program that answers as it reads never waits on a full
        terminal while this waits on the program."""
        view = memoryview(keys)
        # A blocking write waits until all of it is taken, which a program
        # stuck on its own output never does.
        os.set_blocking(self.master, False)
        try:
            while view:
                # However long the keys take, the program must take some or
                # write something within the time.
                deadline = time.monotonic() + TIMEOUT_SECONDS
                readable, writable, _ = select.select(
                    [self.output], [self.master], [], TIMEOUT_SECONDS)
                if not readable and not writable:
                    raise Failed("the terminal took no more keys, %d left"
                                 % len(view))
                if readable and not self._read(deadline):
                    raise Failed("output ended with %d keys left"
                                 % len(view))
                if writable:
                    try:
                        view = view[os.write(self.master, view[:4096]):]
                    except BlockingIOError:
                        pass
        finally:
            os.set_blocking(self.master, True)

    def hang_up(self):
        self.open_ends.remove(self.master)
        os.close(self.master)
        self.master = None

    def status(self):
        """Reads the rest of the output and waits for the end of the program;
        its exit status. A program still writing or running when the time
        is up is killed."""
        deadline = time.monotonic() + TIMEOUT_SECONDS
        while self._read(deadline):
            pass
        if self.output in self.open_ends:
            os.kill(self.pid, 9)
            os.waitpid(self.pid, 0)
            self._close()
            raise Failed("output did not end within %d s" % TIMEOUT_SECONDS)
        _, status = os.waitpid(self.pid, 0)
        self._close()
        return os.waitstatus_to_exitcode(status)

    def _close(self):
        if self.master is not None:
            os.close(self.master)
            self.master = None
        os.close(self.read_end)


class Tmux:
    """One tmux server of a runner's own, with one window of `width` by
    `height` running `command` in `folder`. The window stays once the
    command has ended, so its last screen can be read."""

    def __init__(self, folder, command, width, height, tmux="tmux"):
        self.socket = os.path.join(folder, "tmux.socket")
        self.config = os.path.join(folder, "tmux.conf")
        with open(self.config, "w") as f:
            f.write("set-option -g remain-on-exit on\n")
        # tmux itself must take the keys it is sent as UTF-8.
        self.env = dict(os.environ, LANG="C.UTF-8")
        self.env.pop("TMUX", None)
        self.tmux = [tmux, "-u", "-f", self.config, "-S", self.socket]
        self.run("new-session", "-d", "-x", str(width), "-y", str(height),
                 "-c", folder, command)

    def run(self, *arguments):
        return subprocess.run(
            self.tmux + list(arguments), env=self.env, check=True,
            capture_output=True,
            timeout=TIMEOUT_SECONDS).stdout.decode("utf-8", "replace")

    def keys(self, *keys):
        """Sends keys by their tmux names (Enter, BSpace, C-c, ...)."""
        self.run("send-keys", *keys)

    def text(self, text):
        """Types `text` as it is."""
        self.run("send-keys", "-l", text)

    def capture(self, *options):
        """The pane's text, as capture-pane -p with `options` gives it."""
        return self.run("capture-pane", "-p", *options)

    def cursor_row(self):
        return int(self.run("display-message", "-p", "#{cursor_y}"))

    def close(self):
        subprocess.run(self.tmux + ["kill-server"], env=self.env,
                       capture_output=True)


class Results:
    """What passed and failed; prints each failure as it comes and ends with
    the closing line every runner shares."""

    def __init__(self):
        self.passed = 0
        self.failed = 0
        self.only = os.environ.get("ONLY_CASE", "")

    def wanted(self, name):
        """Whether the case `name` is to be run (ONLY_CASE picks cases)."""
        return self.only in name

    def case(self, name, failures):
        """Counts the case `name`, failed when `failures` (messages) is not
        empty; True when it passed."""
        if not failures:
            self.passed += 1
            return True
        self.failed += 1
        print("FAIL %s" % name)
        for failure in failures:
            print("  " + str(failure).replace("\n", "\n  "))
        return False

    def check(self, condition, what):
        """Counts one check, failed unless `condition`."""
        if condition:
            self.passed += 1
        else:
            self.failed += 1
            print("FAIL %s" % what)
        return bool(condition)

    def finish(self):
        """Prints `N passed, N failed`; the runner's exit status, which fails
        when nothing was checked at all."""
        print("%d passed, %d failed" % (self.passed, self.failed))
        return 1 if self.failed or not self.passed else 0
