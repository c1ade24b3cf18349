"""Hostile conditions the system can put the program in, one table of cases.

Each case prepares a scratch folder, runs the real program there with its
standard streams, limits and typed input arranged, and checks the exit
status, standard error exactly, what standard output must (or must not)
hold, and what is on disk afterwards.

usage: fault_cases.py PROGRAM PLAIN_PROGRAM
(PLAIN_PROGRAM is the build without sanitizers, which cannot run under an
address-space limit.)
"""

import os
import resource
import stat
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "support"))
import harness  # noqa: E402
from harness import cp949  # noqa: E402

TIMEOUT_SECONDS = 60
CLOSING = cp949(harness.CLOSING)
SAVE_FAILED = cp949(harness.SAVE_FAILED)
OUT_OF_MEMORY = cp949(harness.OUT_OF_MEMORY)
HEADER = cp949(harness.HEADER + "\n")
OLD_CONTENT = b"yesterday's good list\n"
ENVIRONMENT = harness.ENVIRONMENT
NOT_UTF8 = (b"employee-manager: cannot read standard input: not valid UTF-8 "
            b"(a CP949 script needs LC_ALL=ko_KR.CP949)\n")


def adds(count, name="e"):
    """Typed input adding `count` regular employees."""
    return b"".join(cp949("1\n1\n%s%d\n000000-0000000\n서울\n2007 3 5\n%d\n"
                          % (name, i, i)) for i in range(count))


def read(folder, name):
    with open(os.path.join(folder, name), "rb") as f:
        return f.read()


def rows(table):
    return table.count(b"\n") - 1


class Case:
    def __init__(self, name, typed=b"", *, stdin="pipe", stdout="pipe",
                 limits=(), plain=False, status=0, stderr=b"", shows=(),
                 hides=(), setup=None, disk=None, ends=CLOSING,
                 env=ENVIRONMENT):
        self.name = name
        self.typed = typed
        self.stdin = stdin      # "pipe", "closed" or "folder"
        self.stdout = stdout    # "pipe" or a path such as /dev/full
        self.limits = limits    # (resource, soft limit) pairs
        self.plain = plain
        self.status = status
        self.stderr = stderr
        self.shows = shows      # byte strings standard output must hold
        self.hides = hides      # byte strings it must not hold
        self.setup = setup      # setup(folder), before the run
        self.disk = disk        # disk(folder, stdout) -> failure or None
        self.ends = ends        # what standard output must end with
        self.env = env          # the locale the run has


def setup_good_file(folder):
    with open(os.path.join(folder, "good.txt"), "wb") as f:
        f.write(OLD_CONTENT)


def check_good_file_kept(folder, _):
    if read(folder, "good.txt") != OLD_CONTENT:
        return "good.txt changed"
    if [n for n in os.listdir(folder) if n.startswith(".em-")]:
        return "a temporary file was left"
    return None


def setup_fifo(folder):
    os.mkfifo(os.path.join(folder, "fifo"))


def setup_links(folder):
    os.mkdir(os.path.join(folder, "real"))
    with open(os.path.join(folder, "real", "list.txt"), "wb") as f:
        f.write(OLD_CONTENT)
    os.chmod(os.path.join(folder, "real", "list.txt"), 0o640)
    os.symlink("real/list.txt", os.path.join(folder, "link.txt"))
    os.symlink("real/new.txt", os.path.join(folder, "dangling.txt"))


def check_links(folder, _):
    link = os.path.join(folder, "link.txt")
    if not os.path.islink(link) or not os.path.islink(
            os.path.join(folder, "dangling.txt")):
        return "a link was replaced by a file"
    target = read(folder, "real/list.txt")
    if not target.startswith(HEADER) or rows(target) != 1:
        return "the linked file does not hold the table: %r" % target
    if stat.S_IMODE(os.stat(link).st_mode) != 0o640:
        return "the linked file lost its permission bits"
    if read(folder, "real/new.txt") != target:
        return "the dangling link's target was not created with the table"
    if sorted(os.listdir(os.path.join(folder, "real"))) != ["list.txt",
                                                             "new.txt"]:
        return "stray files beside the target"
    return None


def check_memory_case(folder, output):
    failed = output.count(OUT_OF_MEMORY)
    if failed == 0:
        return "memory never ran out: the limit is too high"
    table = read(folder, "after.txt")
    # Every add but the failed ones is in the register, and the
    # deletions that freed memory took exactly their employees.
    if rows(table) != MEMORY_ADDS - failed - MEMORY_DELETES:
        return "saved %d rows after %d failed adds" % (rows(table), failed)
    return None


def check_crlf(folder, output):
    lf, lf_file = run_plainly(CRLF_SESSION.replace(b"\r\n", b"\n"))
    if output != lf:
        return "output differs from the LF session's"
    if read(folder, "out.txt") != lf_file or "out.txt\r" in os.listdir(folder):
        return "the saved file differs from the LF session's"
    return None


def check_high_bytes(_, output):
    try:
        output.decode("cp949")
    except UnicodeDecodeError as error:
        return "output is not CP949: %s" % error
    echoed = output.count(cp949("잘못된 입력입니다 -> ?\n"))
    if echoed != 128:
        return "%d of the 128 bytes were echoed as ?" % echoed
    return None


def check_long_name(folder, _):
    if LONG_NAME.decode() not in os.listdir(folder):
        return "the 40-byte name was not used whole"
    if os.listdir(folder) != [LONG_NAME.decode()]:
        return "other files were made: %r" % os.listdir(folder)
    return None


def check_utf8_script(folder, _):
    names = os.listdir(os.fsencode(folder))
    if names != ["목록.txt".encode()]:
        return "files %r, not 목록.txt under its UTF-8 name" % names
    table = read(folder, "목록.txt")
    if table != HEADER + cp949("[ 0] 일반직 홍길동? 000000-0000000 서울"
                               "                     2007.3 .5    150만원\n"):
        return "목록.txt is not the CP949 table: %r" % table
    return None


MEMORY_ADDS = 40000
# About 2 MiB of address space above what the plain program maps at start,
# far less than the added employees need.
MEMORY_LIMIT = 9 * 1024 * 1024
# The register grows in place and uses memory up to the limit, so the save
# after it finds room for its file buffer only among freed employees, which
# lie between later ones: the first 1,000 are too few to free a run that long.
MEMORY_DELETES = 5000
CRLF_SESSION = (cp949("1\r\n1\r\n홍길동\r\n000000-0000000\r\n서울 종로구\r\n"
                      "2007 3 5\r\n150\r\n3\r\n홍길동\r\n1\r\n부산\r\n"
                      "2\r\n홍길동\r\n\r\n5\r\nout.txt\r\n4\r\n6\r\n홍길동\r\n"
                      "q\r\n"))
LONG_NAME = b"employees_2024_december_final_report.txt"
# A character CP949 lacks (an emoji) is read as "?".
UTF8_TEXT = ("1\n1\n홍길동\U0001F600\n000000-0000000\n서울\n2007 3 5\n150\n"
             "4\n5\n목록.txt\nq\n")
UTF8_SCRIPT = UTF8_TEXT.encode()
UTF8_SCRIPT_CP949 = UTF8_TEXT.replace("\U0001F600", "").encode("cp949")
ADDRESS_29 = cp949("서울특별시 종로구 세종대로 20")  # 29 bytes

CASES = [
    Case("closed standard input", stdin="closed", status=1,
         stderr=b"employee-manager: cannot read standard input: "
                b"Bad file descriptor\n"),
    Case("a folder as standard input", stdin="folder", status=1,
         stderr=b"employee-manager: cannot read standard input: "
                b"Is a directory\n"),
    Case("standard output on a full device", adds(1) + b"4\n5\nsaved.txt\nq\n",
         stdout="/dev/full", status=1, ends=b"",
         stderr=b"employee-manager: cannot write standard output: "
                b"No space left on device\n",
         # Output is lost, but the session is carried out to the end.
         disk=lambda folder, _: None if rows(read(folder, "saved.txt")) == 1
         else "the save after the lost output did not happen"),
    Case("a save over a good file beyond the file size limit",
         adds(3) + b"5\ngood.txt\n4\nq\n",
         limits=((resource.RLIMIT_FSIZE, 100),), setup=setup_good_file,
         status=1,
         shows=(SAVE_FAILED, cp949("[ 2] 일반직 e2")),
         disk=check_good_file_kept),
    Case("a save to a FIFO nobody reads", adds(1) + b"5\nfifo\nq\n",
         setup=setup_fifo, shows=(SAVE_FAILED,), status=1),
    Case("saves through symbolic links",
         adds(1) + b"5\nlink.txt\n5\ndangling.txt\nq\n",
         setup=setup_links, hides=(SAVE_FAILED,), disk=check_links),
    Case("memory running out while adding",
         adds(MEMORY_ADDS) +
         b"".join(b"6\ne%d\n" % i for i in range(MEMORY_DELETES)) +
         b"5\nafter.txt\nq\n",
         plain=True, limits=((resource.RLIMIT_AS, MEMORY_LIMIT),),
         hides=(SAVE_FAILED,), disk=check_memory_case, status=1),
    Case("CR LF line ends", CRLF_SESSION, disk=check_crlf),
    Case("a 10-byte name added, then deleted by the same text",
         cp949("1\n1\n가나다라마\n1\n서울\n2007 3 5\n1\n6\n가나다라마\n4\nq\n"),
         shows=(cp949("가나다라의 정보가 삭제되었습니다. \n") + b"\n" +
                cp949("아래의") ,),
         hides=(cp949("입력한 사원이 없습니다."), cp949("[ 0] 일반직"))),
    Case("a 29-byte address at change",
         adds(1) + cp949("3\ne0\n1\n") + ADDRESS_29 + b"\n4\nq\n",
         shows=(cp949("e0의 주소가 ") + ADDRESS_29 + cp949("으로 변경"),
                b"-0000000 " + ADDRESS_29 + b" 2007.3 .5")),
    Case("a 40-byte file name", b"5\n" + LONG_NAME + b"\nq\n",
         hides=(SAVE_FAILED,), disk=check_long_name),
    Case("a file name over 4,095 bytes", b"5\n" + b"n" * 4096 + b"\nq\n",
         shows=(SAVE_FAILED,), status=1,
         disk=lambda folder, _: "a file was made" if os.listdir(folder)
         else None),
    Case("a Hangul syllable as a menu choice", cp949("가나\nq\n"),
         shows=(cp949("잘못된 입력입니다 -> 가\n"),)),
    # Every byte 0x80-0xFF alone on its line, the line break right after a
    # lead byte included: each is echoed as ?, and the output stays CP949.
    Case("a high byte alone as a menu choice",
         b"".join(bytes([byte]) + b"\n" for byte in range(0x80, 0x100)) +
         b"q\n",
         disk=check_high_bytes),
    # A UTF-8 locale: scripts are read and written in UTF-8.
    Case("a CP949 script under a UTF-8 locale", b"4\n" + UTF8_SCRIPT_CP949,
         env=harness.UTF8_ENVIRONMENT, status=1, stderr=NOT_UTF8,
         ends=harness.CLOSING.encode(),
         shows=("[no] [종류]".encode(),),
         hides=(cp949("홍길동"), "홍길동".encode(), "[ 0]".encode()),
         disk=lambda folder, _: "a file was made" if os.listdir(folder)
         else None),
    Case("a UTF-8 script from Windows: a byte-order mark and CR LF",
         b"\xef\xbb\xbf" + UTF8_SCRIPT.replace(b"\n", b"\r\n"),
         env=harness.UTF8_ENVIRONMENT, ends=harness.CLOSING.encode(),
         shows=("[ 0] 일반직 홍길동? 000000-0000000 서울".encode(),),
         disk=check_utf8_script),
]


def run_plainly(typed):
    """Output and saved out.txt of an ordinary piped session."""
    with tempfile.TemporaryDirectory() as folder:
        result = subprocess.run([PROGRAMS[False]], input=typed,
                                capture_output=True, cwd=folder,
                                env=ENVIRONMENT,
                                timeout=TIMEOUT_SECONDS)
        return result.stdout, read(folder, "out.txt")


def run_case(case):
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        if case.setup:
            case.setup(folder)

        def arrange():
            for which, limit in case.limits:
                resource.setrlimit(which, (limit, limit))
            if case.stdin == "closed":
                os.close(0)
            elif case.stdin == "folder":
                os.dup2(os.open(folder, os.O_RDONLY), 0)

        stdin = subprocess.PIPE if case.stdin == "pipe" else None
        stdout = (subprocess.PIPE if case.stdout == "pipe"
                  else open(case.stdout, "wb"))
        try:
            result = subprocess.run(
                [PROGRAMS[case.plain]], input=case.typed if stdin else None,
                stdin=None if stdin else subprocess.DEVNULL, stdout=stdout,
                stderr=subprocess.PIPE, cwd=folder,
                env=case.env,
                preexec_fn=arrange, timeout=TIMEOUT_SECONDS)
        except subprocess.TimeoutExpired:
            return ["did not end within %d s" % TIMEOUT_SECONDS]
        finally:
            if stdout is not subprocess.PIPE:
                stdout.close()
        output = result.stdout or b""
        if result.returncode != case.status:
            failures.append("exit status %d, not %d" %
                            (result.returncode, case.status))
        if result.stderr != case.stderr:
            failures.append("standard error %r" % result.stderr)
        if not output.endswith(case.ends):
            failures.append("output does not end with %r" % case.ends)
        for text in case.shows:
            if text not in output:
                failures.append("output lacks %r" % text)
        for text in case.hides:
            if text in output:
                failures.append("output holds %r" % text)
        if case.disk:
            failure = case.disk(folder, output)
            if failure:
                failures.append(failure)
    return failures


def main():
    global PROGRAMS
    PROGRAMS = {False: os.path.abspath(sys.argv[1]),
                True: os.path.abspath(sys.argv[2])}
    results = harness.Results()
    for case in CASES:
        if results.wanted(case.name):
            results.case(case.name, run_case(case))
    return results.finish()


if __name__ == "__main__":
    sys.exit(main())
