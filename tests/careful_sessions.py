"""-i and -v at a terminal, in tmux, read off the screen as a person sees it.

With -i -v:
- a save over a file that exists asks first; n keeps the file as it was and
  brings the menu back, y replaces it and the line after it gives the
  file's full path and the number of employees it holds; a new name is
  saved without a question, and reported;
- a deletion shows the record found and asks; n and Ctrl-C keep the
  employee (a later deletion still finds him), y deletes him with today's
  message.
At the name question the editor takes no more than the 9 CP949 bytes a
name keeps (황보세종, then nothing more, typed anywhere in the line).
Without options, the same save and deletion ask nothing and report
nothing, as always; with -v and standard output in a file, the report goes
to standard error and never into the output.

usage: careful_sessions.py PROGRAM
"""

import os
import shlex
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "support"))
import harness  # noqa: E402
from harness import Failed  # noqa: E402
import editor_sessions  # noqa: E402
from editor_sessions import MENU_PROMPT, add  # noqa: E402

FILE_NAME = "목록.txt"
NEW_NAME = "새목록.txt"
OLD_CONTENT = b"old\n"
REPLACE = "같은 이름의 파일이 이미 있습니다. 바꾸시겠습니까? (y/n)"
DELETE = "이 사원의 정보를 삭제하시겠습니까? (y/n)"
DELETE_PROMPT = "삭제할 사원이름을 입력하세요 >>"
SAVE = harness.SAVE


class Tmux(editor_sessions.Tmux):
    """Wide enough for a report line with the folder's full path."""

    def __init__(self, folder, command):
        harness.Tmux.__init__(self, folder, command, 200, 50)


def report(folder, name, count):
    return "%s 파일에 사원 %d명을 저장했습니다." % (
        os.path.join(os.path.realpath(folder), name), count)


def content(folder, name):
    with open(os.path.join(folder, name), "rb") as f:
        return f.read()


def save(tmux, name):
    tmux.answer(MENU_PROMPT, "5")
    tmux.answer(SAVE, name)


def delete(tmux, name):
    tmux.answer(MENU_PROMPT, "6")
    tmux.answer(DELETE_PROMPT, name)


def check_kept(folder, what):
    if content(folder, FILE_NAME) != OLD_CONTENT:
        raise Failed("%s: the file was changed to %r" %
                     (what, content(folder, FILE_NAME)))


def careful(tmux, folder):
    add(tmux, "홍길동")
    add(tmux, "이순신", "200")

    save(tmux, FILE_NAME)
    tmux.wait_prompt(REPLACE)
    tmux.answer(REPLACE, "n")
    tmux.wait_prompt(MENU_PROMPT)
    check_kept(folder, "n to the replace question")
    if "파일에 사원" in tmux.capture():
        raise Failed("a save that did not happen was reported")

    save(tmux, FILE_NAME)
    tmux.answer(REPLACE, "y")
    tmux.wait("the replacing save was not reported",
              lambda: report(folder, FILE_NAME, 2) in tmux.screen())
    tmux.wait_prompt(MENU_PROMPT)
    lines = content(folder, FILE_NAME).decode("cp949").split("\n")
    if lines[0] != harness.HEADER or len(lines) != 4 or \
            "홍길동" not in lines[1] or "이순신" not in lines[2]:
        raise Failed("y did not replace the file: %r" % lines)

    save(tmux, NEW_NAME)
    tmux.wait("the new file was not reported",
              lambda: report(folder, NEW_NAME, 2) in tmux.screen())
    tmux.wait_prompt(MENU_PROMPT)

    # The record is shown above the question; n and Ctrl-C keep him.
    for refusal in ("n", None):
        delete(tmux, "홍길동")
        tmux.wait_prompt(DELETE)
        record = tmux.lines_to_cursor(2)[0]
        if not record.startswith("일반직") or "홍길동" not in record:
            raise Failed("the record was not shown above the question: %r" %
                         record)
        if refusal:
            tmux.answer(DELETE, refusal)
        else:
            tmux.keys("C-c")
        tmux.wait_prompt(MENU_PROMPT)
    delete(tmux, "홍길동")
    tmux.answer(DELETE, "y")
    tmux.wait("y did not delete", lambda: "홍길동의 정보가 삭제되었습니다."
              in tmux.screen())
    if sum("삭제되었습니다" in line for line in tmux.screen()) != 1:
        raise Failed("n or Ctrl-C deleted too:\n%s" % tmux.capture())
    delete(tmux, "홍길동")
    tmux.wait("the deleted employee was found again",
              lambda: "입력한 사원이 없습니다." in tmux.screen())
    tmux.answer(MENU_PROMPT, "q")
    tmux.answer(harness.QUESTION.rstrip(), "y")


def plain(tmux, folder):
    add(tmux, "홍길동")
    save(tmux, FILE_NAME)
    tmux.wait("the save without -i did not replace the file",
              lambda: content(folder, FILE_NAME) != OLD_CONTENT)
    tmux.wait_prompt(MENU_PROMPT)
    delete(tmux, "홍길동")
    tmux.wait("the deletion without -i asked",
              lambda: "홍길동의 정보가 삭제되었습니다." in tmux.screen())
    screen = tmux.capture()
    if "(y/n)" in screen or "파일에 사원" in screen:
        raise Failed("a question or a report without options:\n%s" % screen)
    tmux.answer(MENU_PROMPT, "q")
    tmux.answer(harness.QUESTION.rstrip(), "y")


# With standard output in a file nothing of the dialogue reaches the screen:
# each answer is typed once the file ends with its prompt.
def verbose_elsewhere(tmux, folder):
    def answer(prompt, text):
        tmux.wait("no prompt %r in the output" % prompt, lambda: os.path.exists(
            os.path.join(folder, "out")) and content(folder, "out").endswith(
                prompt.encode()))
        tmux.text(text)
        tmux.keys("Enter")

    for prompt, text in ((MENU_PROMPT + " ", "1"), (harness.KIND, "1"),
                         (harness.NAME, "홍길동"),
                         (harness.RESIDENT, "000000-0000000"),
                         (harness.ADDRESS, "서울"), (harness.DATE, "2007 3 5"),
                         (harness.KIND_PROMPTS["1"][0], "150"),
                         (MENU_PROMPT + " ", "5"), (SAVE, NEW_NAME),
                         (MENU_PROMPT + " ", "q")):
        answer(prompt, text)


# The editor keeps no more than the register does: 황보세종 is 8 CP949
# bytes, and 대 would make 10 of the name's 9, wherever it is typed; an
# ASCII character still fits, and Backspace makes room again.
def name_stops(tmux, folder):
    tmux.answer(MENU_PROMPT, "1")
    tmux.answer(harness.KIND, "1")
    tmux.wait_prompt("이름:")
    tmux.text("황보세종대왕")
    tmux.wait("the name was not cut at 9 bytes",
              lambda: tmux.cursor_line() == "이름: 황보세종")
    # 대 in the middle is refused too; the one byte of # still fits.
    tmux.keys("Left", "Left")
    tmux.text("대#")
    tmux.wait("a character past the limit was taken in the middle",
              lambda: tmux.cursor_line() == "이름: 황보#세종")
    tmux.keys("BSpace", "End", "BSpace")
    tmux.text("a왕b")
    tmux.wait("Backspace made no room, or b was taken",
              lambda: tmux.cursor_line() == "이름: 황보세a왕")
    tmux.keys("Enter")
    tmux.answer("주민번호:", "000000-0000000")
    tmux.answer("주소:", "서울")
    tmux.answer("입사일자: 년 월 일(예, 2007 11 21)", "2007 3 5")
    tmux.answer("기본 월급여(만원):", "150")
    tmux.answer(MENU_PROMPT, "4")
    tmux.wait("the name was not stored as shown", lambda: any(
        line.startswith("[ 0] 일반직 황보세a왕 ") for line in tmux.screen()))
    tmux.answer(MENU_PROMPT, "q")
    tmux.answer(harness.QUESTION.rstrip(), "y")


CASES = (
    ("-i -v: replace and delete asked, the save reported", "-i -v", careful,
     "", ""),
    ("no options: nothing asked, nothing reported", "", plain, "", ""),
    ("a name stops at 9 bytes", "", name_stops, "", ""),
    ("-v with the output in a file: the report on standard error", "-v",
     verbose_elsewhere, " >out", "%s \n"),
)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    program = os.path.abspath(sys.argv[1])
    harness.require_locales("ko_KR.UTF-8")
    results = harness.Results()
    for name, options, session, redirect, errors in CASES:
        if not results.wanted(name):
            continue
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, FILE_NAME), "wb") as f:
                f.write(OLD_CONTENT)
            command = ("env -i PATH=%s HOME=%s TERM=screen LC_ALL=ko_KR.UTF-8 "
                       "%s %s%s 2>errors; echo $? >status" %
                       (shlex.quote(os.environ.get("PATH", "/usr/bin:/bin")),
                        shlex.quote(folder), shlex.quote(program), options,
                        redirect))
            tmux = Tmux(folder, command)
            failures = []
            try:
                session(tmux, folder)
                tmux.wait("the program did not end", lambda: os.path.exists(
                    os.path.join(folder, "status")) and content(
                        folder, "status").strip())
                status = content(folder, "status").strip()
                if status != b"0":
                    failures.append("status %r" % status)
                wanted = errors % report(folder, NEW_NAME, 1) if errors \
                    else ""
                shown = content(folder, "errors").decode("utf-8", "replace")
                if shown != wanted:
                    failures.append("standard error %r, wanted %r" %
                                    (shown, wanted))
                if redirect and "파일에 사원".encode() in content(folder,
                                                                "out"):
                    failures.append("the report went into the output")
            except Failed as failure:
                failures.append(failure)
            finally:
                tmux.close()
            results.case(name, failures)
    return results.finish()


if __name__ == "__main__":
    sys.exit(main())
