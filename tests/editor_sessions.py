"""The line editor at a UTF-8 terminal, read off the screen as a person sees it.

The program runs in tmux with no locale variable at all, which a terminal
must take as UTF-8; keys are sent with send-keys, each once the program has
asked for it, and the screen is read with capture-pane:

- 홍길동박, Backspace, 순, Backspace twice shows "이름: 홍길" and stores 홍길;
- Up recalls earlier answers to the same kind of question only: names at a
  name question, never the address, the figures or the menu choices; at the
  first file-name question nothing;
- Tab at the file-name question completes a folder with its "/", then a
  name with spaces and Hangul as it is on disk (no escapes, nothing after
  it), which the save then replaces; two names sharing a front complete to
  that front and a second Tab lists both; é, which code page 949 cannot
  spell, is never offered; Tab at the menu and at a name does nothing;
- a key typed before Hangul leaves the cursor right after it, on one row
  and on a line that wraps;
- Ctrl-D and Ctrl-C inside the add dialogue bring the menu back, and a later
  add and list show the earlier employee intact; Ctrl-C at the menu shows the
  menu again;
- a window resize during a question redraws and the question goes on;
  kill -HUP to the program ends the run as a hang-up (status 1) and kill
  -TERM ends it with status 143, the terminal's settings put back (stty
  sane afterwards), and neither reaches the shell script that started it;
- with unsaved changes q asks, n returns to the menu; a save as 사원목록.txt
  creates that UTF-8 name with the CP949 table; Ctrl-D then ends at once with
  the closing text and status 0, with nothing on standard error;
- a whole session pasted at once with -i (two employees added, with a menu
  choice that has more after it, a name longer than a name keeps and a bad
  figure; a save, a deletion asked about and the unsaved-changes question)
  shows the same screen, saves the same file and ends with the same status
  as its answers typed one at a time, each once its question is asked.

usage: editor_sessions.py PROGRAM
"""

import os
import shlex
import signal
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "support"))
import harness  # noqa: E402
from harness import Failed  # noqa: E402

TIMEOUT_SECONDS = 20
FILE_NAME = "사원목록.txt"
FOLDER = "총무팀"
MONTH_11 = "2026년 11월 명단.txt"
MONTH_12 = "2026년 12월 명단.txt"


class Tmux(harness.Tmux):
    """The program in a tmux window of its own, read line by line around
    the cursor."""

    def __init__(self, folder, command):
        super().__init__(folder, command, 100, 50)

    def screen(self):
        return self.capture().split("\n")

    def cursor_line(self):
        return self.lines_to_cursor(1)[0]

    def cursor(self):
        """The cursor's column and row."""
        x, y = self.run("display-message", "-p",
                        "#{cursor_x} #{cursor_y}").split()
        return int(x), int(y)

    def marked_line(self):
        """Types MARK and waits until it stands at the cursor: the editor
        takes keys in order, so every key sent before has then had its
        effect, and a check that one did nothing need not wait by the
        clock. The cursor's line, without trailing spaces, mark included."""
        self.text(MARK)
        self.wait("%r typed after the keys was not shown" % MARK,
                  lambda: self.cursor_line().endswith(MARK))
        return self.cursor_line()

    def unmark(self, line):
        """Erases the mark again; `line` is what marked_line() gave."""
        self.keys("BSpace")
        self.wait("the mark was not erased",
                  lambda: self.cursor_line() == line[:-len(MARK)].rstrip())

    def lines_to_cursor(self, count):
        """The last `count` lines up to the cursor's, without trailing
        spaces."""
        row = self.cursor_row()
        return [line.rstrip() for line in
                self.screen()[max(0, row + 1 - count):row + 1]]

    def wait(self, what, condition):
        deadline = time.monotonic() + TIMEOUT_SECONDS
        while time.monotonic() < deadline:
            if condition():
                return
            time.sleep(0.05)
        raise Failed("%s; the screen:\n%s" % (what, "\n".join(self.screen())))

    def wait_prompt(self, prompt):
        """Waits until the cursor stands right after `prompt`."""
        self.wait("no prompt %r" % prompt,
                  lambda: self.cursor_line().rstrip() == prompt.rstrip())

    def type_and_wait(self, prompt, text, separator=" "):
        """Types `text` after `prompt` and waits until the editor shows it:
        Ctrl-C would throw away keys the program has not read yet."""
        self.text(text)
        self.wait("%r was not shown" % text,
                  lambda: self.cursor_line().rstrip() ==
                  prompt.rstrip() + separator + text)

    def answer(self, prompt, text):
        self.wait_prompt(prompt)
        self.text(text)
        self.keys("Enter")


MENU_PROMPT = " >>"
# Typed to see that earlier keys have been taken; no answer holds it.
MARK = "#"
# The menu as the screen shows it, without trailing spaces.
MENU_LINES = [line.rstrip() for line in harness.MENU.split("\n")[1:]]
KIND = harness.KIND
QUESTION = harness.QUESTION.rstrip()
CLOSING = harness.CLOSING.rstrip()


def add(tmux, name, figures="150"):
    tmux.answer(MENU_PROMPT, "1")
    tmux.answer(KIND, "1")
    tmux.answer("이름:", name)
    tmux.answer("주민번호:", "000000-0000000")
    tmux.answer("주소:", "서울")
    tmux.answer("입사일자: 년 월 일(예, 2007 11 21)", "2007 3 5")
    tmux.answer("기본 월급여(만원):", figures)


def completion(tmux, folder):
    """Tab completes file names as they are, only at the file-name question;
    Up there offers file names, never the menu choice typed before."""
    save = harness.SAVE
    tmux.answer(MENU_PROMPT, "5")
    tmux.wait_prompt(save)
    tmux.keys("Up")
    line = tmux.marked_line()
    if line != save + MARK:
        raise Failed("Up at the first file name offered %r" % line)
    tmux.unmark(line)
    # A folder is completed with its "/", then the one file in it, spaces
    # and all, with nothing escaped and nothing after it.
    tmux.type_and_wait(save, "총", separator="")
    tmux.keys("Tab")
    tmux.wait("Tab did not complete the folder",
              lambda: tmux.cursor_line() == save + FOLDER + "/")
    tmux.keys("Tab")
    tmux.wait("Tab did not complete the file in the folder",
              lambda: tmux.cursor_line() == save + FOLDER + "/" + MONTH_12)
    tmux.keys("Enter")
    tmux.wait_prompt(MENU_PROMPT)
    if sorted(os.listdir(os.path.join(folder, FOLDER))) != [MONTH_12]:
        raise Failed("the save made %r" %
                     os.listdir(os.path.join(folder, FOLDER)))
    with open(os.path.join(folder, FOLDER, MONTH_12), "rb") as f:
        if not f.read().startswith("[no]".encode("cp949")):
            raise Failed("the completed name was not the file saved")

    # Two choices: the shared front, then a second Tab lists both. A name
    # that code page 949 cannot spell is never offered.
    tmux.answer(MENU_PROMPT, "5")
    tmux.wait_prompt(save)
    tmux.keys("Up")
    tmux.wait("Up did not recall the file name",
              lambda: tmux.cursor_line() == save + FOLDER + "/" + MONTH_12)
    tmux.keys("C-u")
    tmux.type_and_wait(save, "2026", separator="")
    tmux.keys("Tab")
    tmux.wait("Tab did not complete the shared front",
              lambda: tmux.cursor_line() == save + "2026년 1")
    tmux.keys("Tab")
    tmux.wait("a second Tab did not list both",
              lambda: "2026년 11월 명단.txt 2026년 12월 명단.txt" in
              tmux.screen())
    tmux.keys("C-u")
    tmux.type_and_wait(save, "é", separator="")
    tmux.keys("Tab", "Tab")
    line = tmux.marked_line()
    if line != save + "é" + MARK or any(
            shown.startswith("é") for shown in tmux.screen()):
        raise Failed("é was offered: %r" % line)
    tmux.keys("C-c")
    tmux.wait_prompt(MENU_PROMPT)

    # Anywhere else Tab does nothing: no name, no file name, no tab.
    tmux.keys("Tab")
    line = tmux.marked_line()
    if line != MENU_PROMPT + " " + MARK or \
            tmux.cursor()[0] != len(MENU_PROMPT) + 1 + len(MARK):
        raise Failed("Tab at the menu gave %r, the cursor at %r" %
                     (line, tmux.cursor()))
    tmux.unmark(line)
    tmux.answer(MENU_PROMPT, "1")
    tmux.answer(KIND, "1")
    tmux.type_and_wait("이름:", "총")
    tmux.keys("Tab", "Tab")
    line = tmux.marked_line()
    # 이름 and 총 take two columns each.
    if line != "이름: 총" + MARK or tmux.cursor()[0] != 8 + len(MARK):
        raise Failed("Tab at a name gave %r at %r" % (line, tmux.cursor()))
    tmux.keys("C-c")
    tmux.wait_prompt(MENU_PROMPT)


def cursor_after_insert(tmux):
    """A key typed before double-width characters leaves the cursor right
    after it, on one row and on a wrapped line alike."""
    save = harness.SAVE
    # A file name is the one answer that takes 60 syllables. The prompt
    # takes 32 columns: on a 100-column row 34 syllables fit, the 35th
    # starts the second row, which holds the other 26.
    for syllables, end, left, column in ((5, 32 + 2 * 5, 3, 32 + 2 * 2 + 1),
                                         (60, 2 * 26, 10, 2 * 16 + 1)):
        tmux.answer(MENU_PROMPT, "5")
        tmux.wait_prompt(save)
        tmux.text("가" * syllables)
        tmux.wait("the syllables were not shown",
                  lambda: tmux.cursor()[0] == end)
        _, row = tmux.cursor()
        tmux.keys(*["Left"] * left)
        tmux.text("X")
        tmux.wait("X was not shown",
                  lambda: "X" + "가" * left in tmux.cursor_line())
        # The mark goes in after X, so the cursor moves on by its width.
        tmux.text(MARK)
        tmux.wait("%r was not shown after X" % MARK,
                  lambda: "X" + MARK + "가" * left in tmux.cursor_line())
        if tmux.cursor() != (column + len(MARK), row):
            raise Failed("after %d syllables, %d Left and X%s the cursor is "
                         "at %r, not %r" % (syllables, left, MARK,
                                            tmux.cursor(),
                                            (column + len(MARK), row)))
        tmux.keys("C-c")
        tmux.wait_prompt(MENU_PROMPT)


def session(tmux, folder):
    # Correcting a name: the screen shows exactly what is stored.
    tmux.answer(MENU_PROMPT, "1")
    tmux.answer(KIND, "1")
    tmux.wait_prompt("이름:")
    tmux.text("홍길동박")
    tmux.keys("BSpace")
    tmux.text("순")
    tmux.keys("BSpace", "BSpace")
    tmux.wait("the corrected name is not shown as 홍길",
              lambda: tmux.cursor_line().rstrip() == "이름: 홍길")
    tmux.keys("Enter")
    tmux.answer("주민번호:", "000000-0000000")
    tmux.answer("주소:", "서울")
    tmux.answer("입사일자: 년 월 일(예, 2007 11 21)", "2007 3 5")
    tmux.answer("기본 월급여(만원):", "150")

    # Up recalls answers to the same kind of question only: at a name
    # question the names, never the address, the figures or the menu
    # choices typed since.
    search = harness.SEARCH.rstrip()
    tmux.answer(MENU_PROMPT, "2")
    tmux.answer(search, "홍길")
    tmux.answer(MENU_PROMPT, "2")
    tmux.wait_prompt(search)
    tmux.keys("Up")
    tmux.wait("Up did not recall 홍길",
              lambda: tmux.cursor_line() == search + " 홍길")
    tmux.keys("Up", "Up")
    line = tmux.marked_line()
    if line != search + " 홍길" + MARK:
        raise Failed("Up at a name offered %r" % line)
    tmux.unmark(line)
    tmux.keys("Enter")
    tmux.wait("the recalled name found nobody",
              lambda: sum(line.startswith("일반직 홍길   000000-0000000")
                          for line in tmux.screen()) == 2)

    completion(tmux, folder)
    cursor_after_insert(tmux)

    # Ctrl-D on an empty answer and Ctrl-C on a typed one abandon the add
    # dialogue; Ctrl-C at the menu asks again.
    for typed, abandon in (("", "C-d"), ("김", "C-c")):
        tmux.answer(MENU_PROMPT, "1")
        tmux.answer(KIND, "2")
        tmux.wait_prompt("이름:")
        if typed:
            tmux.type_and_wait("이름:", typed)
        tmux.keys(abandon)
        tmux.wait_prompt(MENU_PROMPT)
    tmux.type_and_wait(MENU_PROMPT, "12")
    tmux.keys("C-c")
    tmux.wait("Ctrl-C at the menu did not show it again",
              lambda: tmux.lines_to_cursor(12) == [" >> 12"] + MENU_LINES)
    add(tmux, "김")
    tmux.answer(MENU_PROMPT, "4")
    tmux.wait("the list lost an employee",
              lambda: any(line.startswith("[ 1] 일반직 김") for line in
                          tmux.screen()) and
              any(line.startswith("[ 0] 일반직 홍길   000000-0000000")
                  for line in tmux.screen()))

    # Unsaved changes are asked about; a save under a Korean name; Ctrl-D.
    tmux.answer(MENU_PROMPT, "q")
    tmux.answer(QUESTION, "n")
    tmux.answer(MENU_PROMPT, "5")
    tmux.answer("저장할 파일 이름을 입력하세요 >>", FILE_NAME)
    tmux.wait_prompt(MENU_PROMPT)
    tmux.keys("C-d")
    status_file = os.path.join(folder, "status")
    tmux.wait("the run did not end after Ctrl-D",
              lambda: os.path.exists(status_file) and
              os.path.getsize(status_file) > 0)
    with open(status_file) as f:
        status = f.read().strip()
    if status != "0":
        raise Failed("status %s after Ctrl-D" % status)
    if "프로그램을 종료합니다." not in "\n".join(tmux.screen()):
        raise Failed("no closing text")
    with open(os.path.join(folder, "errors"), "rb") as f:
        errors = f.read()
    if errors:
        raise Failed("standard error: %r" % errors[:2000])
    with open(os.path.join(folder, FILE_NAME), "rb") as f:
        saved = f.read().decode("cp949")
    if "[ 0] 일반직 홍길   000000-0000000" not in saved or "[ 1] 일반직 김" \
            not in saved:
        raise Failed("the saved table: %r" % saved)


WRAPPER = """trap 'echo HUP >>wrapper.log' HUP
trap 'echo TERM >>wrapper.log' TERM
env -i PATH=%s HOME=%s TERM=screen %s 2>errors
echo $? >status
stty -a >stty.txt
"""


def program_of(tmux):
    """The process id of the program the pane's shell runs."""
    shell = tmux.run("display-message", "-p", "#{pane_pid}").strip()
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if fields[1] == shell:
            return int(entry)
    raise Failed("the shell runs no program")


def ended(tmux, folder, how):
    """Waits for the end of the run; its status, standard error, whether
    the shell got a signal, and whether the terminal was left sane."""
    status_file = os.path.join(folder, "status")
    tmux.wait("the run did not end after %s" % how,
              lambda: os.path.exists(os.path.join(folder, "stty.txt")) and
              os.path.getsize(os.path.join(folder, "stty.txt")) > 0)
    with open(status_file) as f:
        status = int(f.read())
    with open(os.path.join(folder, "errors"), "rb") as f:
        errors = f.read()
    settings = open(os.path.join(folder, "stty.txt")).read().split()
    return (status, errors, os.path.exists(os.path.join(folder, "wrapper.log")),
            "icanon" in settings and "echo" in settings)


def signals(program, top):
    """A resize redraws and the question goes on; kill -HUP is a hang-up
    (status 1) and kill -TERM ends the run (status 143) with the terminal's
    settings put back; neither reaches the shell that started the program."""
    failures = []
    for kill, want in (("HUP", 1), ("TERM", 128 + 15)):
        folder = tempfile.mkdtemp(dir=top)
        with open(os.path.join(folder, "wrapper.sh"), "w") as f:
            f.write(WRAPPER % (
                shlex.quote(os.environ.get("PATH", "/usr/bin:/bin")),
                shlex.quote(folder), shlex.quote(program)))
        tmux = Tmux(folder, "sh wrapper.sh")
        try:
            tmux.answer(MENU_PROMPT, "1")
            tmux.answer(KIND, "1")
            tmux.type_and_wait("이름:", "홍길")
            tmux.run("resize-window", "-x", "70", "-y", "40")
            tmux.wait("the window did not shrink",
                      lambda: tmux.run("display-message", "-p",
                                       "#{window_width}").strip() == "70")
            tmux.text("동")
            tmux.wait("the question did not go on after a resize",
                      lambda: tmux.cursor_line() == "이름: 홍길동")
            tmux.keys("Enter")
            tmux.wait_prompt("주민번호:")
            os.kill(program_of(tmux), getattr(signal, "SIG" + kill))
            status, errors, shell_got_it, sane = ended(tmux, folder, kill)
            if status != want:
                failures.append("status %d after kill -%s" % (status, kill))
            if kill == "HUP" and b"cannot read standard input" not in errors:
                failures.append("standard error after kill -HUP: %r" % errors)
            if shell_got_it:
                failures.append("kill -%s reached the shell" % kill)
            if not sane:
                failures.append("kill -%s left the terminal raw" % kill)
        except Failed as failure:
            failures.append(failure)
        finally:
            tmux.close()
    return failures


# The pasted session: each answer, after the question it answers, which the
# typed run waits for. What a question drops of its line (past the choice,
# past the name's 9 bytes, after a bad figure) must never be the next line.
PASTED = ((MENU_PROMPT, "1 more"), (KIND, "1"), ("이름:", "홍길동박순"),
          ("주민번호:", "000000-0000000"), ("주소:", "서울 종로구"),
          (harness.DATE, "2007 3 5"), ("기본 월급여(만원):", "15o"),
          ("기본 월급여(만원):", "150"),
          (MENU_PROMPT, "1"), (KIND, "1"), ("이름:", "이순신"),
          ("주민번호:", "111111-1111111"), ("주소:", "부산"),
          (harness.DATE, "2010 1 2"), ("기본 월급여(만원):", "200"),
          (MENU_PROMPT, "5"), (harness.SAVE, FILE_NAME),
          (MENU_PROMPT, "6"), ("삭제할 사원이름을 입력하세요 >>", "이순신"),
          ("이 사원의 정보를 삭제하시겠습니까? (y/n)", "y"),
          (MENU_PROMPT, "q"), (QUESTION, "y"))


def pasted_run(program, top, paste):
    """The PASTED session, pasted in one go or typed answer by answer: the
    screen up to the closing text, the saved file and the status."""
    folder = tempfile.mkdtemp(dir=top)
    command = ("env -i PATH=%s HOME=%s TERM=screen %s -i 2>errors; "
               "echo $? >status" %
               (shlex.quote(os.environ.get("PATH", "/usr/bin:/bin")),
                shlex.quote(folder), shlex.quote(program)))
    tmux = Tmux(folder, command)
    try:
        if paste:
            tmux.wait_prompt(MENU_PROMPT)
            answers = os.path.join(folder, "answers")
            with open(answers, "w") as f:
                f.write("".join(text + "\n" for _, text in PASTED))
            # As a terminal pastes: every line break comes as Enter.
            tmux.run("load-buffer", answers)
            tmux.run("paste-buffer", "-d")
        else:
            for prompt, text in PASTED:
                tmux.answer(prompt, text)
        status_file = os.path.join(folder, "status")
        tmux.wait("the run did not end",
                  lambda: os.path.exists(status_file) and
                  os.path.getsize(status_file) > 0)
        with open(status_file) as f:
            status = f.read().strip()
        screen = tmux.capture("-S", "-")
        with open(os.path.join(folder, FILE_NAME), "rb") as f:
            saved = f.read()
    finally:
        tmux.close()
    # Up to the closing text: tmux adds when the pane died after it.
    closing = screen.find(CLOSING)
    if closing >= 0:
        screen = screen[:closing + len(CLOSING)]
    return screen, saved.decode("cp949"), status


def first_line_apart(want, got):
    """Where two texts first differ, line by line."""
    want_lines, got_lines = want.split("\n"), got.split("\n")
    for number, (wanted, shown) in enumerate(zip(want_lines, got_lines)):
        if wanted != shown:
            return "line %d is %r, not %r" % (number + 1, shown, wanted)
    return "%d lines, not %d" % (len(got_lines), len(want_lines))


def pasted(program, top):
    """A pasted session against the same answers typed one at a time."""
    try:
        typed = pasted_run(program, top, False)
        at_once = pasted_run(program, top, True)
    except (Failed, OSError) as failure:
        return [failure]
    failures = []
    screen, saved, status = typed
    rows = saved.split("\n")
    if status != "0" or len(rows) != 4 or "홍길동박 " not in rows[1] or \
            "이순신" not in rows[2] or not screen.endswith(CLOSING):
        failures.append("typed one at a time: status %s, saved %r" %
                        (status, rows))
    for what, want, got in zip(("the screen", "the saved file", "the status"),
                               typed, at_once):
        if got != want:
            failures.append("pasted at once, %s differs from typed: %s" %
                            (what, first_line_apart(want, got)))
    return failures


def main():
    program = os.path.abspath(sys.argv[1])
    results = harness.Results()
    if results.wanted("a pasted session"):
        with tempfile.TemporaryDirectory() as folder:
            results.case("a pasted session", pasted(program, folder))
    if results.wanted("signals"):
        with tempfile.TemporaryDirectory() as folder:
            results.case("signals", signals(program, folder))
    if not results.wanted("the line editor in tmux"):
        return results.finish()
    with tempfile.TemporaryDirectory() as folder:
        # Files for Tab to complete: a folder holding one, two that share a
        # front, and one that code page 949 cannot spell.
        os.mkdir(os.path.join(folder, FOLDER))
        for name in (os.path.join(FOLDER, MONTH_12), MONTH_11, MONTH_12, "é"):
            with open(os.path.join(folder, name), "w") as f:
                f.write("old\n")
        # No locale variable at all, and a home without an editor settings
        # file. The shell that reports the status survives Ctrl-C, and the
        # program starts with SIGINT at its default.
        command = ("trap : INT; env -i PATH=%s HOME=%s TERM=screen %s "
                   "2>errors; echo $? >status" %
                   (shlex.quote(os.environ.get("PATH", "/usr/bin:/bin")),
                    shlex.quote(folder), shlex.quote(program)))
        tmux = Tmux(folder, command)
        try:
            session(tmux, folder)
            results.case("the line editor in tmux", [])
        except Failed as failure:
            results.case("the line editor in tmux", [failure])
        finally:
            tmux.close()
    return results.finish()


if __name__ == "__main__":
    sys.exit(main())
