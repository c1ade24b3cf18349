"""The command line of the real program: status, standard output, standard error.

Each case runs the program with its arguments and no standard input (or the
input given), and compares all three results exactly; the help is checked for
what it must say rather than restated. Then the version is checked against
the build's and against the banner, and the help's presentation in a
pseudo-terminal.

usage: options.py PROGRAM VERSION
"""

import errno
import os
import shutil
import subprocess
import sys
import tempfile
import unicodedata

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "support"))
import harness  # noqa: E402

TIMEOUT_SECONDS = 30
TRY = b"Try 'employee-manager --help' for more information.\n"
SESSION_QUIT = harness.cp949(harness.BANNER + harness.MENU + harness.CLOSING)
HELP = object()  # the stdout of a case that must be the help text


def refusal(complaint):
    return b"employee-manager: " + complaint.encode() + b"\n" + TRY


def missing(name):
    """What a register file that is not there is refused with."""
    return (b"employee-manager: cannot open register '" + name +
            b"': No such file or directory (--create makes a new register)\n")


def cases(version):
    shown = ("employee-manager %s\n" % version).encode()
    return [
        # arguments, standard input, status, standard output, standard error
        ([], b"q\n", 0, SESSION_QUIT, b""),
        ([], b"", 0, SESSION_QUIT, b""),
        (["--"], b"q\n", 0, SESSION_QUIT, b""),
        (["--version"], b"q\n", 0, shown, b""),
        (["-V"], b"", 0, shown, b""),
        (["--vers"], b"", 0, shown, b""),
        (["--help"], b"q\n", 0, HELP, b""),
        (["-h"], b"", 0, HELP, b""),
        (["--he"], b"", 0, HELP, b""),
        (["-hV"], b"", 0, HELP, b""),
        (["foo", "--help"], b"", 0, HELP, b""),
        (["--bogus"], b"q\n", 2, b"", refusal("unrecognized option '--bogus'")),
        (["-x"], b"", 2, b"", refusal("invalid option -- 'x'")),
        (["-xh"], b"", 2, b"", refusal("invalid option -- 'x'")),
        (["--help=yes"], b"", 2, b"",
         refusal("option '--help' doesn't allow an argument")),
        (["--="], b"", 2, b"",
         refusal("option '--=' is ambiguous; possibilities: "
                 "'--help' '--version' '--database' '--server' '--create' "
                 "'--export' '--encoding' '--interactive' '--verbose'")),
        (["--encoding=latin1"], b"q\n", 2, b"",
         refusal("invalid argument 'latin1' for '--encoding' "
                 "(one of 'cp949', 'utf-8', 'utf-16')")),
        (["--enc=UTF8"], b"q\n", 0, SESSION_QUIT, b""),
        (["--export=csv"], b"", 2, b"",
         refusal("option '--export' needs a register file (-d FILE)")),
        (["--export=html", "foo"], b"", 2, b"",
         refusal("invalid argument 'html' for '--export' "
                 "(the one format is 'csv')")),
        (["--export=csv", "--create", "foo"], b"", 2, b"",
         refusal("options '--export' and '--create' do not go together")),
        (["--export=csv", "foo"], b"", 1, b"", missing(b"foo")),
        # One argument that is no option names the register file, as -d
        # does; a missing one is made only with --create.
        (["foo"], b"q\n", 1, b"", missing(b"foo")),
        (["--", "-h"], b"", 1, b"", missing(b"-h")),
        (["-d", "foo"], b"", 1, b"", missing(b"foo")),
        (["-dfoo"], b"", 1, b"", missing(b"foo")),
        (["--database=foo"], b"", 1, b"", missing(b"foo")),
        (["--data", "foo"], b"", 1, b"", missing(b"foo")),
        (["foo", "-h"], b"", 0, HELP, b""),
        (["-d"], b"", 2, b"", refusal("option requires an argument -- 'd'")),
        (["--database"], b"", 2, b"",
         refusal("option '--database' requires an argument")),
        (["--create"], b"", 2, b"",
         refusal("option '--create' needs a register file (-d FILE)")),
        (["--create=1", "-d", "foo"], b"", 2, b"",
         refusal("option '--create' doesn't allow an argument")),
        (["foo", "bar"], b"", 2, b"",
         refusal("more than one register file: 'foo' and 'bar'")),
        (["-d", "foo", "bar"], b"", 2, b"",
         refusal("more than one register file: 'foo' and 'bar'")),
        (["", "--create"], b"", 1, b"",
         b"employee-manager: cannot open register '': "
         b"not a valid file name\n"),
    ]


# The cases' bytes are CP949, as the program writes under a Korean legacy
# locale; check_utf8 looks at a UTF-8 one.
CP949_ENVIRONMENT = harness.ENVIRONMENT
UTF8_ENVIRONMENT = harness.UTF8_ENVIRONMENT


# The cases run in a folder of their own, where no register file is.
FOLDER = tempfile.mkdtemp(prefix="options-")


def run(program, arguments, given, stdout=subprocess.PIPE,
        env=CP949_ENVIRONMENT):
    return subprocess.run([program] + arguments, input=given, stdout=stdout,
                          stderr=subprocess.PIPE, env=env, cwd=FOLDER,
                          timeout=TIMEOUT_SECONDS)


def help_faults(text):
    """What is wrong with the help's bytes, as a list of messages."""
    try:
        lines = text.decode("cp949").split("\n")
    except UnicodeDecodeError as error:
        return ["help is not CP949: %s" % error]
    faults = []
    if lines[0] != "사용법: employee-manager [옵션] [파일]":
        faults.append("first line %r" % lines[0])
    for option in ("  -d, --database=파일 ", "      --server=접속 ",
                   "      --create ", "      --export=csv ",
                   "      --encoding=이름 ",
                   "  -i, --interactive ", "  -v, --verbose ", "  -h, --help ",
                   "  -V, --version "):
        if not any(line.startswith(option) for line in lines):
            faults.append("no line for %r" % option)
    if "man employee-manager" not in text.decode("cp949"):
        faults.append("does not point to the manual page")
    if lines[-1] != "":
        faults.append("does not end with a line break")
    for line in lines:
        width = sum(2 if unicodedata.east_asian_width(c) in "WF" else 1
                    for c in line)
        if width > 79:
            faults.append("%d columns: %r" % (width, line))
    return faults


def check_cases(results, program, version):
    help_text = run(program, ["--help"], b"").stdout
    results.case("--help", help_faults(help_text))
    for arguments, given, status, out, err in cases(version):
        result = run(program, arguments, given)
        expected_out = help_text if out is HELP else out
        got = (result.returncode, result.stdout, result.stderr)
        results.check(got == (status, expected_out, err),
                      "%r: expected %r\n  got %r" %
                      (arguments, (status, expected_out, err), got))


def check_version(program, version):
    """--version says the build's version, and the banner agrees with it."""
    failures = []
    shown = run(program, ["--version"], b"").stdout.decode()
    if shown != "employee-manager %s\n" % version:
        failures.append("--version says %r, the build %r" % (shown, version))
    banner = run(program, [], b"").stdout.decode("cp949").split("\n")[1]
    banner_version = banner.rsplit("Version ", 1)[-1]
    if version.split(".")[:2] != banner_version.split("."):
        failures.append("banner %r disagrees with version %r" %
                        (banner, version))
    with open("/dev/full", "wb") as full:
        result = run(program, ["--version"], b"", stdout=full)
    expected = (1, b"employee-manager: cannot write standard output: "
                   + os.strerror(errno.ENOSPC).encode() + b"\n")
    if (result.returncode, result.stderr) != expected:
        failures.append("--version > /dev/full: expected %r, got %r" %
                        (expected, (result.returncode, result.stderr)))
    return failures


def check_utf8(program):
    """Under a UTF-8 locale the help, the version and the session speak
    UTF-8 on a pipe, and a pipeline finds the help's lines."""
    failures = []
    help_text = run(program, ["--help"], b"").stdout.decode("cp949")
    for arguments, expected in ((["--help"], help_text),
                                (["-V"], run(program, ["-V"], b"").stdout
                                 .decode()),
                                ([], SESSION_QUIT.decode("cp949"))):
        result = run(program, arguments, b"q\n", env=UTF8_ENVIRONMENT)
        if (result.returncode, result.stdout, result.stderr) != (
                0, expected.encode("utf-8"), b""):
            failures.append("%r under C.UTF-8: status %d, %r, %r" %
                            (arguments, result.returncode,
                             result.stdout[:80], result.stderr))
    # A complaint echoes the argument as it came, in the locale's encoding.
    for env, encoding in ((UTF8_ENVIRONMENT, "utf-8"),
                          (CP949_ENVIRONMENT, "cp949")):
        result = run(program, ["사원".encode(encoding)], b"", env=env)
        expected = missing("사원".encode(encoding))
        if (result.returncode, result.stderr) != (1, expected):
            failures.append("a Korean argument under %s: status %d, %r" %
                            (env.get("LC_ALL", env.get("LANG")),
                             result.returncode, result.stderr))
    found = subprocess.run(["sh", "-c", "\"$0\" --help | grep 옵션", program],
                           capture_output=True, env=UTF8_ENVIRONMENT,
                           timeout=TIMEOUT_SECONDS)
    if found.returncode != 0 or "옵션:" not in found.stdout.decode(
            "utf-8", "replace").split("\n"):
        failures.append("--help | grep 옵션 under C.UTF-8: status %d, %r" %
                        (found.returncode, found.stdout))
    return failures


def in_terminal(program, arguments, env):
    """What the program writes to a pseudo-terminal, and its status."""
    terminal = harness.Terminal(program, env, arguments=arguments, raw=False)
    status = terminal.status()
    return status, bytes(terminal.shown)


def check_terminal(program):
    """The help reaches a terminal as the dialogues do."""
    failures = []
    help_text = run(program, ["--help"], b"").stdout
    # The terminal turns each line feed into CR LF on the way out.
    as_shown = help_text.replace(b"\n", b"\r\n")
    for locale, expected in (("C.UTF-8", help_text.decode("cp949")
                              .encode("utf-8").replace(b"\n", b"\r\n")),
                             ("ko_KR.CP949", as_shown)):
        env = harness.terminal_environment({"LANG": locale})
        status, shown = in_terminal(program, ["--help"], env)
        if (status, shown) != (0, expected):
            failures.append("--help at a %s terminal: status %d, %r" %
                            (locale, status, shown[:120]))
    return failures


def check_piped_options(program):
    """-i asks nothing of a script, which saves over a file and deletes as
    without it; -v reports each save on standard error, with the file's full
    path and its count, and leaves the output as it was."""
    faults = []
    typed = harness.cp949("1\n1\n홍길동\n000000-0000000\n서울\n2007 3 5\n"
                          "150\n5\nlist.txt\n6\n홍길동\n5\nlist.txt\nq\n")
    runs = {}
    for arguments in ([], ["-i", "-v"], ["-v"]):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "list.txt"), "wb") as f:
                f.write(b"old\n")
            result = subprocess.run([program] + arguments, input=typed,
                                    capture_output=True, env=CP949_ENVIRONMENT,
                                    cwd=folder, timeout=TIMEOUT_SECONDS)
            with open(os.path.join(folder, "list.txt"), "rb") as f:
                saved = f.read()
            report = "%s 파일에 사원 %%d명을 저장했습니다. \n" % os.path.join(
                os.path.realpath(folder), "list.txt")
            runs[" ".join(arguments)] = (result.returncode, result.stdout,
                                         saved, result.stderr, report)
    status, output, saved, _, _ = runs[""]
    if status != 0 or saved != harness.cp949(harness.HEADER + "\n"):
        faults.append("without options: status %d, file %r" % (status, saved))
    for arguments in ("-i -v", "-v"):
        got_status, got_output, got_saved, errors, report = runs[arguments]
        if (got_status, got_output, got_saved) != (status, output, saved):
            faults.append("%s: status, output or file differ from a run "
                          "without options" % arguments)
        wanted = harness.cp949(report % 1 + report % 0)
        if errors != wanted:
            faults.append("%s: standard error %r, wanted %r" %
                          (arguments, errors, wanted))
    return faults


def main():
    program, version = sys.argv[1], sys.argv[2]
    results = harness.Results()
    check_cases(results, program, version)
    results.case("the version", check_version(program, version))
    results.case("the help at a terminal", check_terminal(program))
    results.case("a UTF-8 locale", check_utf8(program))
    results.case("-i and -v in a script", check_piped_options(program))
    if os.listdir(FOLDER):
        results.case("no file made", ["made %r" % os.listdir(FOLDER)])
    shutil.rmtree(FOLDER)
    return results.finish()


if __name__ == "__main__":
    sys.exit(main())
