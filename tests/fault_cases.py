"""Hostile conditions the system can put the program in, one table of cases.

Each case prepares a scratch folder, runs the real program there with its
standard streams, limits, user, wrapper (strace, setpriv) and typed input
arranged, may act on it while it runs (a signal at a chosen moment), and
checks the exit status, standard error exactly, what standard output must
(or must not) hold, and what is on disk afterwards.

usage: fault_cases.py PROGRAM PLAIN_PROGRAM FAULT_SHIM
(PLAIN_PROGRAM is the build without sanitizers, which cannot run under an
address-space limit, with a preloaded shim or under strace; FAULT_SHIM makes
every allocation fail from SIGUSR1 on, or holds the first fsync.)
"""

import os
import pty
import re
import resource
import shutil
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time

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
QUESTION = cp949(harness.QUESTION)
ENVIRONMENT = harness.ENVIRONMENT
# A terminal speaks UTF-8 and pipes carry CP949 under a locale that names no
# codeset.
TERMINAL_ENVIRONMENT = dict(os.environ, LC_ALL="C")
NOT_UTF8 = (b"employee-manager: cannot read standard input: not valid UTF-8 "
            b"(a CP949 script needs LC_ALL=ko_KR.CP949)\n")
# A script whose mark or --encoding named its encoding, and which is not
# in it.
NOT_UTF16 = (b"employee-manager: cannot read standard input: not valid UTF-16 "
             b"(a surrogate without its pair, or an odd byte at the end)\n")
NOT_NAMED_UTF8 = (b"employee-manager: cannot read standard input: not valid "
                  b"UTF-8 (a CP949 script needs --encoding=cp949)\n")
INVALID_CHOICE = cp949("잘못된 입력입니다 -> ")
# Plain users: the owner of the files, a member of their group, a stranger.
OWNER, MEMBER, STRANGER, GROUP = 2001, 2002, 2003, 3000
NAMED = {"EMPLOYEE_MANAGER_NAMED_TEMPORARY": "1"}


def adds(count, name="e"):
    """Typed input adding `count` regular employees."""
    return b"".join(cp949("1\n1\n%s%d\n000000-0000000\n서울\n2007 3 5\n%d\n"
                          % (name, i, i)) for i in range(count))


def read(folder, name):
    with open(os.path.join(folder, name), "rb") as f:
        return f.read()


def cannot_save(name, reason):
    return b"employee-manager: cannot save '%s': %s\n" % (name, reason)


def saved_in_doubt(name, reason):
    return (b"employee-manager: saved '%s', but the system reported an error "
            b"while making it durable: %s\n" % (name, reason))


def rows(table):
    return table.count(b"\n") - 1


class Case:
    def __init__(self, name, typed=b"", *, stdin="pipe", stdout="pipe",
                 limits=(), plain=False, status=0, stderr=b"", shows=(),
                 hides=(), setup=None, disk=None, ends=CLOSING, user=None,
                 env=ENVIRONMENT, wrapper=(), then=None, more=b"",
                 preload=False,
                 screen=(), arguments=()):
        self.name = name
        self.typed = typed
        self.stdin = stdin      # "pipe", "closed", "folder", "terminal" or
        #                         "script" (the typed text, from a file)
        self.stdout = stdout    # "pipe", or open_output(folder) -> file
        self.limits = limits    # (resource, soft limit) pairs
        self.plain = plain
        self.status = status    # negative: ended by that signal
        self.stderr = stderr
        self.shows = shows      # byte strings standard output must hold
        self.hides = hides      # byte strings it must not hold
        self.setup = setup      # setup(folder), before the run
        self.disk = disk        # disk(folder, stdout) -> failure or None
        self.ends = ends        # what standard output must end with
        self.user = user        # (uid, gid, supplementary groups)
        self.env = env          # the whole environment of the run
        self.wrapper = wrapper  # wrapper(folder) -> command prefix
        self.then = then        # then(pid, folder) once `typed` is in
        self.more = more        # typed after then()
        self.preload = preload  # with the fault shim
        self.screen = screen    # what the terminal must show, with "terminal"
        self.arguments = list(arguments)  # the program's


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
    # Every add but the failed ones is in the register, saved with nothing
    # deleted to make room.
    if rows(table) != MEMORY_ADDS - failed:
        return "saved %d rows after %d failed adds" % (rows(table), failed)
    return None


def check_crlf(folder, output):
    lf, lf_file = run_plainly(CRLF_SESSION.replace(b"\r\n", b"\n"))
    if output != lf:
        return "output differs from the LF session's"
    if read(folder, "out.txt") != lf_file or "out.txt\r" in os.listdir(folder):
        return "the saved file differs from the LF session's"
    return None


def check_long_name(folder, _):
    if LONG_NAME.decode() not in os.listdir(folder):
        return "the 40-byte name was not used whole"
    if os.listdir(folder) != [LONG_NAME.decode()]:
        return "other files were made: %r" % os.listdir(folder)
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


def check_utf8_script(folder, _):
    names = os.listdir(os.fsencode(folder))
    if names != ["목록.txt".encode()]:
        return "files %r, not 목록.txt under its UTF-8 name" % names
    table = read(folder, "목록.txt")
    if table != HEADER + cp949("[ 0] 일반직 홍길동? 000000-0000000 서울"
                               "                     2007.3 .5    150만원\n"):
        return "목록.txt is not the CP949 table: %r" % table
    return None


def leftovers(folder):
    return [n for n in os.listdir(folder) if n.startswith(".em-")]


def is_table(data, count):
    return data.startswith(HEADER) and rows(data) == count


def check_table(name, count):
    def check(folder, _):
        data = read(folder, name)
        if not is_table(data, count):
            return "%s is not the table of %d: %r" % (name, count, data[:80])
        if leftovers(os.path.dirname(os.path.join(folder, name))):
            return "a temporary file was left"
        return None
    return check


# A plain user's save into a folder he may not write, holding a file he may:
# the file must not be rewritten in place.
def setup_locked_folder(folder):
    os.chmod(folder, 0o755)
    locked = os.path.join(folder, "locked")
    os.mkdir(locked)
    setup_good_file(locked)
    os.chown(os.path.join(locked, "good.txt"), OWNER, OWNER)
    os.chmod(locked, 0o555)


def check_locked_folder(folder, output):
    return check_good_file_kept(os.path.join(folder, "locked"), output)


def setup_shared(mode, links=1, attributes=(), folder_mode=0o770):
    """shared/good.txt, of OWNER and GROUP with `mode`, in a folder of the
    same owner and group."""
    def setup(folder):
        os.chmod(folder, 0o755)
        shared = os.path.join(folder, "shared")
        os.mkdir(shared)
        os.chown(shared, OWNER, GROUP)
        os.chmod(shared, folder_mode)
        setup_good_file(shared)
        good = os.path.join(shared, "good.txt")
        os.chown(good, OWNER, GROUP)
        os.chmod(good, mode)
        for i in range(1, links):
            os.link(good, os.path.join(shared, "link%d.txt" % i))
        for name, value in attributes:
            os.setxattr(good, name, value)
    return setup


def check_rights(owner, group, mode, attributes=()):
    """shared/good.txt holds the table with these rights."""
    def check(folder, _):
        shared = os.path.join(folder, "shared")
        good = os.path.join(shared, "good.txt")
        if not is_table(read(shared, "good.txt"), 1):
            return "good.txt was not replaced by the table"
        status = os.stat(good)
        got = (status.st_uid, status.st_gid, stat.S_IMODE(status.st_mode))
        if got != (owner, group, mode):
            return "owner, group and mode %r, not %r" % (
                got, (owner, group, mode))
        for name, value in attributes:
            if os.getxattr(good, name) != value:
                return "attribute %s was not kept" % name
        if leftovers(shared):
            return "a temporary file was left"
        return None
    return check


def check_shared_kept(folder, output):
    shared = os.path.join(folder, "shared")
    failure = check_good_file_kept(shared, output)
    for name in os.listdir(shared):
        if name.startswith("link") and read(shared, name) != OLD_CONTENT:
            return "the other link %s changed" % name
    return failure


# An ACL entry for one more user, as setfacl writes it: the owner's,
# that user's, the group's, the mask and the others' entries.
def acl(owner_bits, user, user_bits, group_bits, other_bits):
    entries = [(0x01, owner_bits, 0xFFFFFFFF), (0x02, user_bits, user),
               (0x04, group_bits, 0xFFFFFFFF), (0x10, user_bits | group_bits,
                                                 0xFFFFFFFF),
               (0x20, other_bits, 0xFFFFFFFF)]
    return struct.pack("<I", 2) + b"".join(
        struct.pack("<HHI", tag, bits, uid) for tag, bits, uid in entries)


ACL = acl(6, 2005, 6, 4, 0)
# A file capability (CAP_NET_BIND_SERVICE), which only an administrator may
# set: a plain user who saves the file cannot keep it.
CAPABILITY = struct.pack("<IIIII", 0x02000000, 1 << 10, 0, 0, 0)


def user_case(name, user, mode, expect, *, links=1, attributes=(),
              folder_mode=0o770):
    """A save of shared/good.txt by `user` (None: the administrator):
    `expect` is the file's (owner, group, mode) after it, or the reason the
    save is refused."""
    refused = isinstance(expect, bytes)
    return Case(
        name, adds(1) + b"5\nshared/good.txt\nq\n", user=user,
        setup=setup_shared(mode, links, attributes, folder_mode),
        shows=(SAVE_FAILED,) if refused else (),
        hides=() if refused else (SAVE_FAILED,),
        stderr=cannot_save(b"shared/good.txt", expect) if refused else b"",
        status=1 if refused else 0,
        disk=check_shared_kept if refused else check_rights(
            *expect, attributes=attributes))


# A path of 4,095 bytes, the most the system takes, whose last part is one
# byte: its folder's part alone is 4,093 bytes.
LONG_FOLDER = "/".join(["d" * 200] * 20 + ["d" * 73])
LONG_PATH = LONG_FOLDER + "/x"


def long_folder(folder, make=False):
    """A descriptor of LONG_FOLDER, reached a part at a time: the path from
    the root is longer than the system takes."""
    descriptor = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
    for part in LONG_FOLDER.split("/"):
        if make:
            os.mkdir(part, dir_fd=descriptor)
        inner = os.open(part, os.O_RDONLY | os.O_DIRECTORY, dir_fd=descriptor)
        os.close(descriptor)
        descriptor = inner
    return descriptor


def setup_long_folder(folder):
    os.close(long_folder(folder, make=True))


def check_long_path(folder, _):
    descriptor = long_folder(folder)
    try:
        if os.listdir(descriptor) != ["x"]:
            return "other files beside the target"
        target = os.open("x", os.O_RDONLY, dir_fd=descriptor)
        with open(target, "rb") as f:
            if not is_table(f.read(), 1):
                return "the 4,095-byte path does not hold the table"
    finally:
        os.close(descriptor)
    return None


def setup_log(folder):
    with open(os.path.join(folder, "log.txt"), "wb") as f:
        f.write(b"earlier log\n")
    os.link(os.path.join(folder, "log.txt"), os.path.join(folder, "log.link"))


def open_log(folder):
    return open(os.path.join(folder, "log.txt"), "ab")


def check_log(folder, _):
    log = read(folder, "log.txt")
    if not log.startswith(b"earlier log\n"):
        return "what the log held before was lost"
    if log.count(HEADER) != 3 or SAVE_FAILED in log:
        return "the three saves did not go to standard output"
    if read(folder, "log.link") != log:
        return "the log was replaced, not written"
    return None


def check_three_tables(_, output):
    return None if output.count(HEADER) == 3 else "not three tables shown"


def check_script_kept(folder, _):
    if read(folder, "script.txt") != STDIN_SESSION:
        return "the script being read was written"
    return None


def table_on_stderr(errors):
    return None if is_table(errors, 1) else "the table is not on standard error"


def check_nothing_made(folder, _):
    return "files were made: %r" % os.listdir(folder) if os.listdir(
        folder) else None


# The save waits in the fsync of its new file, complete by then, while the
# signal comes.
HOLD_IN_FSYNC = {"FAULT_SHIM_PAUSE_IN_FSYNC": "1"}


def killed_save(number, named):
    """A save killed while its complete new file waits to take the name."""
    def check(folder, output):
        failure = None
        if read(folder, "good.txt") != OLD_CONTENT:
            failure = "good.txt changed"
        left = leftovers(folder)
        if named and number == signal.SIGKILL:
            # Nothing can remove a named file after SIGKILL.
            if len(left) != 1 or not is_table(read(folder, left[0]), 1):
                failure = "not one whole temporary file left: %r" % left
        elif left:
            failure = "a temporary file was left: %r" % left
        return failure
    return Case(
        "a save killed by %s, %s" % (signal.Signals(number).name,
                                    "named temporary" if named
                                    else "unnamed new file"),
        adds(1) + b"5\ngood.txt\nq\n", plain=True, preload=True,
        setup=setup_good_file,
        env=dict(ENVIRONMENT, **HOLD_IN_FSYNC, **(NAMED if named else {})),
        then=when_blocked_in("hrtimer_nanosleep", number), status=-number,
        ends=b"", disk=check)


def setup_sticky_links(folder):
    """A sticky folder anyone may write, of OWNER, with links to files of
    the administrator's own: one planted by a stranger, one of the folder's
    owner, one of the administrator."""
    os.chmod(folder, 0o755)
    private = os.path.join(folder, "private")
    os.mkdir(private, 0o700)
    sticky = os.path.join(folder, "sticky")
    os.mkdir(sticky)
    os.chown(sticky, OWNER, OWNER)
    os.chmod(sticky, 0o1777)
    for name, owner in (("planted", STRANGER), ("owners", OWNER),
                        ("mine", 0)):
        with open(os.path.join(private, name), "wb") as f:
            f.write(OLD_CONTENT)
        link = os.path.join(sticky, name + ".txt")
        os.symlink(os.path.join(private, name), link)
        os.lchown(link, owner, owner)


def check_sticky_links(folder, _):
    private = os.path.join(folder, "private")
    if read(private, "planted") != OLD_CONTENT:
        return "the planted link's target was replaced"
    for name in ("owners", "mine"):
        if not is_table(read(private, name), 1):
            return "the link of %s was not followed" % name
    sticky = os.path.join(folder, "sticky")
    if sorted(os.listdir(sticky)) != ["mine.txt", "owners.txt", "planted.txt"]:
        return "the sticky folder holds %r" % os.listdir(sticky)
    if leftovers(private):
        return "a temporary file was left"
    return None


def setup_private_list(folder):
    """good.txt readable by its owner only, in a folder anyone may search."""
    os.chmod(folder, 0o755)
    setup_good_file(folder)
    os.chmod(os.path.join(folder, "good.txt"), 0o600)


def stranger_reads_new_file(pid, folder):
    """While the complete new file waits to be given the old file's rights,
    a stranger tries to read it; then SIGTERM ends the save."""
    when_blocked_in("hrtimer_nanosleep", 0)(pid, folder)
    left = leftovers(folder)
    reader = subprocess.run(
        user_prefix((STRANGER, STRANGER, ())) +
        ["cat"] + [os.path.join(folder, name) for name in left],
        capture_output=True)
    os.kill(pid, signal.SIGTERM)
    if len(left) != 1:
        raise OSError("not one named temporary file: %r" % left)
    if reader.returncode == 0 or reader.stdout:
        raise OSError("a stranger read %d bytes of %s" % (len(reader.stdout),
                                                          left[0]))


def check_private_list(folder, output):
    failure = check_good_file_kept(folder, output)
    mode = stat.S_IMODE(os.stat(os.path.join(folder, "good.txt")).st_mode)
    return failure or (None if mode == 0o600 else "good.txt has mode %o" % mode)


def blocked_in(pid, wait_channel):
    """Whether `pid` waits in the kernel function `wait_channel` (newer
    kernels call a pipe's anon_pipe_read and anon_pipe_write)."""
    try:
        with open("/proc/%d/wchan" % pid) as f:
            return f.read() in (wait_channel, "anon_" + wait_channel)
    except OSError:
        return False


def when_blocked_in(wait_channel, number):
    """Sends `number` once the program waits in `wait_channel` (0 sends
    nothing, only waits)."""
    def then(pid, _):
        deadline = time.monotonic() + TIMEOUT_SECONDS
        while not blocked_in(pid, wait_channel):
            if time.monotonic() > deadline:
                raise TimeoutError("never waited in " + wait_channel)
            time.sleep(0.01)
        os.kill(pid, number)
    return then


# A FIFO whose reader takes nothing: its open reader keeps the save from
# failing at once, and its small buffer makes the table fill it.
FIFO_READERS = []


def setup_stalled_fifo(folder):
    import fcntl
    path = os.path.join(folder, "fifo")
    os.mkfifo(path)
    reader = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
    fcntl.fcntl(reader, fcntl.F_SETPIPE_SZ, 4096)
    FIFO_READERS.append(reader)


def check_fifo_abandoned(folder, output):
    os.close(FIFO_READERS.pop())
    return None if output.count(SAVE_FAILED) == 1 else "the save was not told"


MEMORY_ADDS = 40000
# About 2 MiB of address space above what the plain program maps at start,
# far less than the added employees need.
MEMORY_LIMIT = 9 * 1024 * 1024
# A character CP949 lacks (an emoji) is read as "?".
UTF8_TEXT = ("1\n1\n홍길동\U0001F600\n000000-0000000\n서울\n2007 3 5\n150\n"
             "4\n5\n목록.txt\nq\n")
UTF8_SCRIPT = UTF8_TEXT.encode()
UTF8_SCRIPT_CP949 = UTF8_TEXT.replace("\U0001F600", "").encode("cp949")
CRLF_SESSION = (cp949("1\r\n1\r\n홍길동\r\n000000-0000000\r\n서울 종로구\r\n"
                      "2007 3 5\r\n150\r\n3\r\n홍길동\r\n1\r\n부산\r\n"
                      "2\r\n홍길동\r\n\r\n5\r\nout.txt\r\n4\r\n6\r\n홍길동\r\n"
                      "q\r\n"))
LONG_NAME = b"employees_2024_december_final_report.txt"
ADDRESS_29 = cp949("서울특별시 종로구 세종대로 20")  # 29 bytes
# A table of 1,000 rows takes two writes of the save's 64 KiB buffer.
INJECTED_ROWS = 1000
INJECTED_SESSION = adds(INJECTED_ROWS) + b"5\ngood.txt\nq\n"
TRACED = "openat,write,fsync,linkat,renameat,renameat2,rename,close"
STRACE_LINE = re.compile(r"^(\w+)\(([^,)]*)(.*)\) += (-?\d+)")
REASONS = {"ENOSPC": b"No space left on device", "EIO": b"Input/output error"}
STDIN_SESSION = adds(1) + b"5\n/dev/stdin\nq\n"
STREAM_SAVES = (b"5\n/dev/stdout\n5\n/proc/self/fd/1\n5\n/dev/fd/1\n")
EMOJI_NAMES = "5\ncafé.txt\n5\ncaf\U0001F600.txt\nq\n".encode("utf-8")

def traced(log_path):
    """strace's lines as (call, first argument, the rest, result). strace
    writes the C library's error texts in the traced program's locale, so
    the log is read as bytes; what is matched here is ASCII."""
    with open(log_path, "rb") as f:
        for line in f:
            line = line.decode("ascii", "backslashreplace")
            match = STRACE_LINE.match(line)
            if match:
                yield (match.group(1), match.group(2), match.group(3),
                       int(match.group(4)))


def save_calls(named):
    """Every write, fsync, link, rename and close that a save over good.txt
    makes, as strace counts them: (call, which of that call's invocations
    since the start it is, whether it comes after the rename, whether its
    failure is told)."""
    with tempfile.TemporaryDirectory() as folder:
        setup_good_file(folder)
        log = os.path.join(folder, "strace.log")
        subprocess.run(["strace", "-o", log, "-e", "trace=" + TRACED,
                        PROGRAMS[True]], input=INJECTED_SESSION,
                       capture_output=True, cwd=folder,
                       env=dict(ENVIRONMENT, **(NAMED if named else {})),
                       timeout=TIMEOUT_SECONDS, check=True)
        counts = {}
        calls = []
        file = folder_descriptor = None
        renamed = False
        for call, first, rest, result in traced(log):
            counts[call] = counts.get(call, 0) + 1
            if file is None:
                if call == "openat" and ("O_TMPFILE" in rest or
                                         '".em-' in rest):
                    file, folder_descriptor = str(result), first
                continue
            if call in ("write", "fsync", "close") and first not in (
                    file, folder_descriptor):
                continue
            if call == "openat":
                continue
            # Once renamed, the folder's close has nothing left to fail.
            told = not (call == "close" and first == folder_descriptor)
            calls.append((call, counts[call], renamed, told))
            renamed = renamed or call.startswith("rename")
            if call == "close" and first == folder_descriptor:
                break
        if not renamed:
            raise RuntimeError("the save's system calls were not found")
        return calls


def injected_cases():
    """A save with each of its system calls failing in turn: the old file
    stays, or the new one is whole, and nothing is left beside it. Before
    the rename a failure is a failed save; after it, the table is saved
    and the error only puts in doubt whether it lasts."""
    cases = []
    for named in (False, True):
        for call, which, renamed, told in save_calls(named):
            for error in REASONS:
                def check(folder, _, renamed=renamed):
                    data = read(folder, "good.txt")
                    if renamed and not is_table(data, INJECTED_ROWS):
                        return "good.txt is not the whole new table"
                    if not renamed and data != OLD_CONTENT:
                        return "good.txt changed"
                    if leftovers(folder):
                        return "a temporary file was left"
                    return None
                inject = "inject=%s:error=%s:when=%d" % (call, error, which)
                failed = told and not renamed
                told_as = cannot_save if failed else saved_in_doubt
                cases.append(Case(
                    "%s %d failing with %s, %s" % (
                        call, which, error,
                        "named temporary" if named else "unnamed new file"),
                    INJECTED_SESSION, plain=True, setup=setup_good_file,
                    env=dict(ENVIRONMENT, **(NAMED if named else {})),
                    status=1 if told else 0,
                    wrapper=lambda _, inject=inject: [
                        "strace", "-qq", "-o", "/dev/null", "-e", inject],
                    stderr=told_as(b"good.txt", REASONS[error])
                    if told else b"",
                    shows=(SAVE_FAILED,) if failed else (),
                    hides=() if failed else (SAVE_FAILED,), disk=check))
    return cases


def strace_log(folder):
    return ["strace", "-o", os.path.join(folder, "strace.log"), "-e",
            "trace=openat,renameat,renameat2,rename,fsync"]


def check_folder_synced(folder, _):
    """After the rename, the folder holding good.txt is synced."""
    folder_descriptor = None
    renamed = False
    for call, first, rest, result in traced(os.path.join(folder,
                                                         "strace.log")):
        if call == "openat" and "O_DIRECTORY" in rest:
            folder_descriptor = str(result)
        elif call.startswith("rename") and '"good.txt"' in rest and \
                result == 0:
            renamed = True
        elif renamed and call == "fsync" and first == folder_descriptor:
            return None if result == 0 else "the folder's fsync failed"
    return "no fsync of the folder after the rename"


CASES = [
    Case("closed standard input", stdin="closed", status=1,
         stderr=b"employee-manager: cannot read standard input: "
                b"Bad file descriptor\n"),
    Case("a folder as standard input", stdin="folder", status=1,
         stderr=b"employee-manager: cannot read standard input: "
                b"Is a directory\n"),
    Case("standard output on a full device", adds(1) + b"4\n5\nsaved.txt\nq\n",
         stdout=lambda _: open("/dev/full", "wb"), status=1, ends=b"",
         stderr=b"employee-manager: cannot write standard output: "
                b"No space left on device\n",
         # Output is lost, but the session is carried out to the end.
         disk=lambda folder, _: None if rows(read(folder, "saved.txt")) == 1
         else "the save after the lost output did not happen"),
    Case("a save over a good file beyond the file size limit",
         adds(3) + b"5\ngood.txt\n4\nq\n",
         limits=((resource.RLIMIT_FSIZE, 100),), setup=setup_good_file,
         shows=(SAVE_FAILED, cp949("[ 2] 일반직 e2")),
         stderr=cannot_save(b"good.txt", b"File too large"), status=1,
         disk=check_good_file_kept),
    Case("a save to a FIFO nobody reads", adds(1) + b"5\nfifo\nq\n",
         setup=setup_fifo, shows=(SAVE_FAILED,),
         stderr=cannot_save(b"fifo", b"No such device or address"),
         status=1),
    Case("saves through symbolic links",
         adds(1) + b"5\nlink.txt\n5\ndangling.txt\nq\n",
         setup=setup_links, hides=(SAVE_FAILED,), disk=check_links),
    Case("memory running out while adding, then a save",
         adds(MEMORY_ADDS) + b"5\nafter.txt\nq\n",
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
         shows=(SAVE_FAILED,),
         stderr=cannot_save(b"n" * 4095, b"File name too long"), status=1,
         disk=check_nothing_made),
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
         disk=check_nothing_made),
    Case("a UTF-8 script from Windows: a byte-order mark and CR LF",
         b"\xef\xbb\xbf" + UTF8_SCRIPT.replace(b"\n", b"\r\n"),
         env=harness.UTF8_ENVIRONMENT, ends=harness.CLOSING.encode(),
         shows=("[ 0] 일반직 홍길동? 000000-0000000 서울".encode(),),
         disk=check_utf8_script),
    # A mark or --encoding: the lines before a bad one are read, its own
    # not, under a Korean legacy locale too.
    Case("a UTF-16 script with a surrogate without its pair",
         b"\xff\xfe" + "4\n".encode("utf-16-le") + b"\x00\xd8" +
         "1\nq\n".encode("utf-16-le"), stdin="script", status=1,
         stderr=NOT_UTF16, shows=(HEADER,), hides=(cp949(harness.KIND),)),
    Case("an odd byte at the end of a script named UTF-16",
         "4\n".encode("utf-16-le") + b"q", arguments=["--encoding=utf-16"],
         status=1, stderr=NOT_UTF16, shows=(HEADER,)),
    Case("a UTF-8 script with its mark, then CP949",
         b"\xef\xbb\xbf4\n" + cp949("홍길동\n1\n"), status=1,
         stderr=NOT_NAMED_UTF8, shows=(HEADER,), hides=(cp949(harness.KIND),)),
    Case("a UTF-8 script's mark read as bytes with --encoding=cp949",
         b"\xef\xbb\xbf4\nq\n", arguments=["--encoding=cp949"],
         shows=(INVALID_CHOICE + b"\xef\xbb\n",), hides=(HEADER,)),
    Case("--encoding leaves what is typed at a terminal alone",
         cp949("가\n4\nq\n"), stdin="terminal", arguments=["--encoding=utf-16"],
         shows=(INVALID_CHOICE + cp949("가\n"), HEADER)),
    Case("every allocation failing from the save prompt on",
         adds(3) + b"5\n", more=b"out.txt\n4\nq\n", plain=True,
         preload=True, then=when_blocked_in("pipe_read", signal.SIGUSR1),
         shows=(cp949("[ 2] 일반직 e2"),), hides=(SAVE_FAILED,),
         disk=check_table("out.txt", 3)),
    # Where no file can be made beside the target, the target is not
    # rewritten in place: it would be gone before the new table fits.
    Case("a plain user's save into a folder he may not write",
         adds(1) + b"5\nlocked/good.txt\n5\nlocked/new.txt\nq\n",
         user=(OWNER, OWNER, ()), setup=setup_locked_folder,
         shows=(SAVE_FAILED,),
         stderr=cannot_save(b"locked/good.txt", b"folder not writable") +
         cannot_save(b"locked/new.txt", b"folder not writable"), status=1,
         disk=check_locked_folder),
    Case("the same with every write failing",
         adds(3) + b"5\nlocked/good.txt\nq\n", user=(OWNER, OWNER, ()),
         limits=((resource.RLIMIT_FSIZE, 10),), setup=setup_locked_folder,
         shows=(SAVE_FAILED,),
         stderr=cannot_save(b"locked/good.txt", b"folder not writable"),
         status=1, disk=check_locked_folder),
    user_case("a set-user-ID file saved by the administrator", None, 0o4755,
              (OWNER, GROUP, 0o4755)),
    user_case("a set-user-ID file saved by its owner", (OWNER, OWNER, (GROUP,)),
              0o4755, (OWNER, GROUP, 0o4755)),
    user_case("a set-group-ID file saved by a member of the group",
              (MEMBER, MEMBER, (GROUP,)), 0o2775, (MEMBER, GROUP, 0o775)),
    user_case("a group-shared file saved by a member of the group",
              (MEMBER, MEMBER, (GROUP,)), 0o660, (MEMBER, GROUP, 0o660)),
    user_case("a file anyone may write, saved by someone outside the group",
              (STRANGER, STRANGER, ()), 0o666, (STRANGER, STRANGER, 0o666),
              folder_mode=0o777),
    user_case("a file whose group may do more, saved by someone outside it",
              (STRANGER, STRANGER, ()), 0o676, b"group cannot be kept",
              folder_mode=0o777),
    user_case("a file with two names", None, 0o644, b"has other links",
              links=2),
    user_case("a file with two names, saved by a member of the group",
              (MEMBER, MEMBER, (GROUP,)), 0o660, b"has other links", links=2),
    user_case("a file with an ACL and a user attribute", None, 0o660,
              (OWNER, GROUP, 0o660),
              attributes=(("system.posix_acl_access", ACL),
                          ("user.note", b"kept"))),
    user_case("a file with a capability, saved by its owner",
              (OWNER, OWNER, (GROUP,)), 0o755, b"access rights cannot be kept",
              attributes=(("security.capability", CAPABILITY),)),
    Case("a path of 4,095 bytes with a one-byte last part",
         adds(1) + b"5\n%s\n5\n%s\nq\n" % ((LONG_PATH.encode(),) * 2),
         setup=setup_long_folder, hides=(SAVE_FAILED,),
         disk=check_long_path),
    Case("the program's standard output as a file opened to append",
         adds(1) + STREAM_SAVES + b"q\n", stdout=open_log, setup=setup_log,
         ends=b"", disk=check_log),
    Case("the program's standard output as a pipe",
         adds(1) + STREAM_SAVES + b"q\n", hides=(SAVE_FAILED,),
         disk=check_three_tables),
    Case("the program's standard error", adds(1) + b"5\n/dev/stderr\nq\n",
         hides=(SAVE_FAILED,), stderr=table_on_stderr),
    Case("standard input, a pipe", STDIN_SESSION, shows=(SAVE_FAILED,),
         stderr=cannot_save(b"/dev/stdin", b"is standard input"), status=1),
    Case("standard input, the script file being read", STDIN_SESSION,
         stdin="script", shows=(SAVE_FAILED,), status=1,
         stderr=cannot_save(b"/dev/stdin", b"is standard input"),
         disk=check_script_kept),
    Case("control bytes in a refused name", b"5\nno\x1b[2Jdir/\x07x\nq\n",
         shows=(SAVE_FAILED,), status=1,
         stderr=cannot_save(b"no?[2Jdir/?x", b"No such file or directory")),
    Case("names with a character CP949 lacks, at a UTF-8 terminal",
         EMOJI_NAMES, stdin="terminal", env=TERMINAL_ENVIRONMENT, shows=(SAVE_FAILED,),
         stderr=cannot_save(b"caf?.txt", b"not a valid file name") * 2,
         disk=check_nothing_made),
    Case("standard input, a terminal", adds(1) + b"5\n/dev/stdin\nq\ny\n",
         stdin="terminal", env=TERMINAL_ENVIRONMENT, hides=(SAVE_FAILED,),
         screen=(HEADER[:-1].decode("cp949").encode("utf-8"),)),
    Case("names with a character CP949 lacks, in a UTF-8 script",
         EMOJI_NAMES, env=harness.UTF8_ENVIRONMENT, status=1,
         ends=harness.CLOSING.encode(),
         shows=(harness.SAVE_FAILED.encode(),),
         stderr=cannot_save(b"caf?.txt", b"not a valid file name") * 2,
         disk=check_nothing_made),
    # Nothing was kept, so the changes are still unsaved.
    Case("a save to /dev/null, then q at a terminal",
         adds(1) + b"5\n/dev/null\nq\ny\n", stdin="terminal", env=TERMINAL_ENVIRONMENT,
         shows=(QUESTION,), hides=(SAVE_FAILED,)),
    Case("the folder synced after the rename, seen with strace",
         adds(1) + b"5\ngood.txt\nq\n", plain=True, setup=setup_good_file,
         wrapper=strace_log, hides=(SAVE_FAILED,),
         disk=check_folder_synced),
    Case("Ctrl-C during a save to a FIFO whose reader stalls",
         adds(100) + b"5\nfifo\n", more=b"q\ny\n", stdin="terminal", env=TERMINAL_ENVIRONMENT,
         setup=setup_stalled_fifo,
         then=when_blocked_in("pipe_write", signal.SIGINT),
         stderr=cannot_save(b"fifo", b"Interrupted system call"),
         disk=check_fifo_abandoned),
    # Wherever fs.protected_symlinks is off, the administrator's save would
    # replace whatever a stranger's link points to.
    Case("links in a sticky folder: a stranger's is refused",
         adds(1) + b"5\nsticky/planted.txt\n5\nsticky/owners.txt\n"
         b"5\nsticky/mine.txt\nq\n", setup=setup_sticky_links,
         shows=(SAVE_FAILED,), status=1,
         stderr=cannot_save(b"sticky/planted.txt",
                            b"a link another user made in a sticky folder"),
         disk=check_sticky_links),
    # The named file, written with the umask's mode, could be read by anyone
    # who could not read the list it replaces.
    Case("a stranger reading the named new file of a private list",
         adds(1) + b"5\ngood.txt\nq\n", plain=True, preload=True,
         setup=setup_private_list,
         env=dict(ENVIRONMENT, FAULT_SHIM_PAUSE_IN_FCHMOD="1", **NAMED),
         then=stranger_reads_new_file, status=-signal.SIGTERM, ends=b"",
         disk=check_private_list),
] + [killed_save(number, named) for named in (False, True)
     for number in (signal.SIGTERM, signal.SIGKILL)] + [
    killed_save(number, True)
    for number in (signal.SIGINT, signal.SIGHUP, signal.SIGQUIT,
                   signal.SIGALRM, signal.SIGUSR2, signal.SIGVTALRM,
                   signal.SIGRTMIN, signal.SIGRTMAX)]


def run_plainly(typed):
    """Output and saved out.txt of an ordinary piped session."""
    with tempfile.TemporaryDirectory() as folder:
        result = subprocess.run([PROGRAMS[False]], input=typed,
                                capture_output=True, cwd=folder,
                                env=ENVIRONMENT, timeout=TIMEOUT_SECONDS)
        return result.stdout, read(folder, "out.txt")


def program_pid(process):
    """The program's own process, under whatever wraps it."""
    pid = process.pid
    deadline = time.monotonic() + TIMEOUT_SECONDS
    while time.monotonic() < deadline:
        try:
            if os.path.basename(os.readlink("/proc/%d/exe" % pid)).startswith(
                    "employee-manager"):
                return pid
            with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
                children = f.read().split()
        except OSError:
            children = []
        if children:
            pid = int(children[0])
        else:
            time.sleep(0.01)
    raise TimeoutError("the program never started")


def user_prefix(user):
    if user is None:
        return []
    uid, gid, groups = user
    return ["setpriv", "--reuid=%d" % uid, "--regid=%d" % gid] + (
        ["--groups=" + ",".join(map(str, groups))] if groups
        else ["--clear-groups"])


def collect(stream, into):
    into.append(stream.read())
    stream.close()


def read_terminal(master, into):
    """What the program shows on its terminal, until it closes it."""
    while True:
        try:
            data = os.read(master, 4096)
        except OSError:
            return
        if not data:
            return
        into.append(data)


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

        master = None
        if case.stdin == "terminal":
            master, stdin = os.openpty()
            attributes = termios.tcgetattr(stdin)
            attributes[3] &= ~termios.ECHO
            termios.tcsetattr(stdin, termios.TCSANOW, attributes)
        elif case.stdin == "script":
            with open(os.path.join(folder, "script.txt"), "wb") as f:
                f.write(case.typed)
            stdin = os.open(os.path.join(folder, "script.txt"), os.O_RDONLY)
        elif case.stdin == "pipe":
            stdin = subprocess.PIPE
        else:
            stdin = subprocess.DEVNULL
        stdout = (subprocess.PIPE if case.stdout == "pipe"
                  else case.stdout(folder))
        env = dict(case.env)
        if case.preload:
            env["LD_PRELOAD"] = FAULT_SHIM
        command = ((case.wrapper(folder) if case.wrapper else []) +
                   user_prefix(case.user) + [PROGRAMS[case.plain]] +
                   case.arguments)
        process = subprocess.Popen(command, stdin=stdin, stdout=stdout,
                                   stderr=subprocess.PIPE, cwd=folder,
                                   env=env, preexec_fn=arrange)
        if isinstance(stdin, int) and stdin >= 0:
            os.close(stdin)
        if stdout is not subprocess.PIPE:
            stdout.close()
        output, errors, trouble, shown = [], [], [], []
        readers = [threading.Thread(target=collect,
                                    args=(process.stderr, errors))]
        if master is not None:
            readers.append(threading.Thread(target=read_terminal,
                                            args=(master, shown)))
        if process.stdout:
            readers.append(threading.Thread(target=collect,
                                            args=(process.stdout, output)))

        def feed():
            keys = process.stdin.fileno() if process.stdin else master
            try:
                if case.stdin in ("pipe", "terminal"):
                    os.write(keys, case.typed)
                if case.then:
                    case.then(program_pid(process), folder)
                if case.more:
                    os.write(keys, case.more)
            except (OSError, TimeoutError) as error:
                trouble.append(str(error))
            finally:
                if process.stdin:
                    process.stdin.close()

        feeder = threading.Thread(target=feed)
        for thread in readers + [feeder]:
            thread.start()
        try:
            process.wait(timeout=TIMEOUT_SECONDS)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            failures.append("did not end within %d s" % TIMEOUT_SECONDS)
        for thread in readers + [feeder]:
            thread.join()
        if master is not None:
            os.close(master)
        output = output[0] if output else b""
        errors = errors[0]
        failures += trouble
        if process.returncode != case.status:
            failures.append("exit status %d, not %d" %
                            (process.returncode, case.status))
        if callable(case.stderr):
            failure = case.stderr(errors)
            if failure:
                failures.append(failure)
        elif errors != case.stderr:
            failures.append("standard error %r" % errors[:300])
        if not output.endswith(case.ends):
            failures.append("output does not end with %r" % case.ends)
        for text in case.shows:
            if text not in output:
                failures.append("output lacks %r" % text)
        for text in case.hides:
            if text in output:
                failures.append("output holds %r" % text)
        for text in case.screen:
            if text not in b"".join(shown):
                failures.append("the terminal does not show %r" % text)
        if case.disk:
            try:
                failure = case.disk(folder, output)
            except OSError as error:
                failure = str(error)
            if failure:
                failures.append(failure)
    return failures


def main():
    global PROGRAMS, FAULT_SHIM
    # Copied where every user may run them: the tests run as root, some of
    # the cases as plain users.
    runnable = tempfile.mkdtemp()
    os.chmod(runnable, 0o755)
    try:
        copies = [shutil.copy(os.path.abspath(path), runnable)
                  for path in sys.argv[1:4]]
        PROGRAMS = {False: copies[0], True: copies[1]}
        FAULT_SHIM = copies[2]
        results = harness.Results()
        for case in CASES + injected_cases():
            if results.wanted(case.name):
                results.case(case.name, run_case(case))
        return results.finish()
    finally:
        shutil.rmtree(runnable)


if __name__ == "__main__":
    sys.exit(main())
