"""The manual pages: warning-free, and true to the program they describe.

Each page must format with groff at its strictest without a single warning,
name the version the program reports, and hold four examples in this order:
the menu, the table header, a table row and a scripted session. The first
three must be what the program writes; the session is run as printed, with
the program on the PATH, and must list and save that row.

usage: man_pages.py PROGRAM PAGE...
"""

import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "support"))
import harness  # noqa: E402

TIMEOUT_SECONDS = 60
# The employee of the pages' table example, as the add dialogue takes him.
EXAMPLE_ADD = "1\n1\n홍길동\n000000-0000000\n서울\n2007 3 5\n150\n4\nq\n"


def unescape(line):
    """A roff line of an example as it reads on screen."""
    for escape, text in ((r"\-", "-"), (r"\(aq", "'"), (r"\e", "\\")):
        line = line.replace(escape, text)
    return line


def examples(page_text):
    return [[unescape(line) for line in block.split("\n")]
            for block in re.findall(r"^\.EX\n(.*?)\n\.EE$", page_text,
                                    re.S | re.M)]


def program_output(program, typed):
    result = subprocess.run([program], input=typed.encode("cp949"),
                            capture_output=True, timeout=TIMEOUT_SECONDS,
                            env=dict(os.environ, LC_ALL="ko_KR.CP949"))
    return result.stdout.decode("cp949")


def check_page(program, page, version):
    failures = []
    formatted = subprocess.run(
        ["groff", "-k", "-Tutf8", "-man", "-ww", "-z", page],
        capture_output=True, timeout=TIMEOUT_SECONDS,
        env=harness.TOOL_ENVIRONMENT)
    if formatted.returncode != 0 or formatted.stderr:
        failures.append("groff: status %d\n%s" % (
            formatted.returncode, formatted.stderr.decode(errors="replace")))
    with open(page, encoding="utf-8") as source:
        text = source.read()
    title = text.split("\n")[1]
    if not title.startswith(".TH EMPLOYEE-MANAGER 1 ") or \
            '"employee-manager %s"' % version not in title:
        failures.append("title line %r does not name version %s" %
                        (title, version))

    blocks = examples(text)
    if len(blocks) != 4:
        return failures + ["%d examples, expected 4" % len(blocks)]
    menu, header, row, session = blocks
    # The prompt, the last line, is followed by what comes after the choice.
    screen = [line.rstrip() for line in
              program_output(program, "q\n").split("\n")]
    start = screen.index(menu[0]) if menu[0] in screen else 0
    screen = screen[start:start + len(menu)]
    if screen[:-1] != menu[:-1] or not screen[-1].startswith(menu[-1]):
        failures.append("menu example %r is not the program's %r" %
                        (menu, screen))
    listing = program_output(program, EXAMPLE_ADD)
    for name, lines in (("header", header), ("row", row)):
        if len(lines) != 1 or lines[0] + "\n" not in listing:
            failures.append("%s example %r is not in the listing" %
                            (name, lines))
    failures += check_session(program, "\n".join(session), header + row)
    return failures


def check_session(program, command, table):
    """Runs the scripted example and checks what it shows and saves."""
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, LC_ALL="C.UTF-8",
                   PATH=os.path.dirname(os.path.abspath(program)) + os.pathsep
                   + os.environ.get("PATH", "/usr/bin:/bin"))
        result = subprocess.run(["sh", "-c", command], cwd=folder, env=env,
                                capture_output=True, timeout=TIMEOUT_SECONDS)
        output = result.stdout.decode("utf-8", errors="replace")
        failures = []
        if result.returncode != 0 or result.stderr:
            failures.append("example session: status %d, %r" %
                            (result.returncode, result.stderr))
        if output.count(table[1]) != 2:  # once listed, once shown from file
            failures.append("example session shows the row %d times:\n%s" %
                            (output.count(table[1]), output))
        saved = os.path.join(folder, "staff.txt")
        if not os.path.exists(saved):
            return failures + ["example session saved no staff.txt"]
        with open(saved, "rb") as file:
            if file.read().decode("cp949") != "\n".join(table) + "\n":
                failures.append("staff.txt is not the header and the row")
        return failures


def main():
    program, pages = sys.argv[1], sys.argv[2:]
    version = subprocess.run([program, "--version"], capture_output=True,
                             timeout=TIMEOUT_SECONDS).stdout.decode().split()[1]
    results = harness.Results()
    for page in pages:
        results.case(page, check_page(program, page, version))
    return results.finish()


if __name__ == "__main__":
    sys.exit(main())
