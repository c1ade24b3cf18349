"""The program's messages on standard error in the user's language: a save
into a missing folder, an option the program does not know and a register
file that is not there, each under a locale of each kind, compared to the
byte in the encoding of that locale's streams.

On Linux the locale's messages category decides (LC_ALL, LC_MESSAGES,
LANG), whatever its codeset; under wine (--windows) the display language,
which wine takes from the same variables, and the ANSI code page from the
codeset.

usage: messages.py [--windows] [--wrapper "CMD ARGS"] PROGRAM
"""

import argparse
import os
import shlex
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "support"))
import harness  # noqa: E402

TIMEOUT_SECONDS = 60
NAME = "없는 폴더/표.txt"
REGISTER = "없는 명부.db"
SAVE = "5\n%s\nq\n" % NAME
SAVE_KO = ("employee-manager: '%s' 파일을 저장하지 못했습니다: "
           "그런 파일이나 폴더가 없습니다\n" % NAME)
SAVE_EN = ("employee-manager: cannot save '%s': No such file or directory\n"
           % NAME)
OPTION_KO = ("employee-manager: 알 수 없는 옵션입니다: '--bogus'\n"
             "자세한 내용은 'employee-manager --help'로 보십시오.\n")
OPTION_EN = ("employee-manager: unrecognized option '--bogus'\n"
             "Try 'employee-manager --help' for more information.\n")
REGISTER_KO = ("employee-manager: '%s' 명부를 열지 못했습니다: 그런 파일이나 "
               "폴더가 없습니다 (--create로 새 명부를 만들 수 있습니다)\n"
               % REGISTER)
REGISTER_EN = ("employee-manager: cannot open register '%s': No such file or "
               "directory (--create makes a new register)\n" % REGISTER)

# The locale variables of each case (the others unset), the encoding of its
# streams, and whether its messages are Korean.
LINUX_LOCALES = [
    ({"LANG": "ko_KR.UTF-8"}, "utf-8", True),
    ({"LC_ALL": "ko_KR.CP949"}, "cp949", True),
    ({"LANG": "C.UTF-8", "LC_MESSAGES": "ko_KR.UTF-8"}, "utf-8", True),
    ({"LC_ALL": "C.UTF-8"}, "utf-8", False),
    ({"LANG": "ko_KR.CP949", "LC_MESSAGES": "C"}, "cp949", False),
    ({"LC_ALL": "C.UTF-8", "LC_MESSAGES": "ko_KR.UTF-8"}, "utf-8", False),
]
# wine: a Korean display language with code page 949, and an English one
# over the same code page. Its pipes carry CP949 there.
WINE_LOCALES = [
    ({"LC_ALL": "ko_KR.UTF-8"}, "cp949", True),
    ({"LANG": "ko_KR.UTF-8", "LC_MESSAGES": "C"}, "cp949", False),
]
LOCALE_VARIABLES = ("LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANG", "LANGUAGE")


def environment(variables):
    env = {name: value for name, value in harness.WINE_ENVIRONMENT.items()
           if name not in LOCALE_VARIABLES}
    env.update(variables)
    return env


def cases(korean):
    """Arguments, input, status and standard error of each case."""
    return [
        ("a failed save", [], SAVE, 1, SAVE_KO if korean else SAVE_EN),
        ("an unknown option", ["--bogus"], "", 2,
         OPTION_KO if korean else OPTION_EN),
        ("a missing register", ["-d", REGISTER], "", 1,
         REGISTER_KO if korean else REGISTER_EN),
    ]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--windows", action="store_true")
    parser.add_argument("--wrapper", default="")
    parser.add_argument("program")
    args = parser.parse_args()
    wrapper = shlex.split(args.wrapper)
    program = os.path.abspath(args.program)
    results = harness.Results()
    for variables, encoding, korean in (WINE_LOCALES if args.windows
                                        else LINUX_LOCALES):
        for what, arguments, typed, status, wanted in cases(korean):
            name = "%s under %s" % (what, variables)
            if not results.wanted(name):
                continue
            typed = typed.encode(encoding)
            wanted = wanted.encode(encoding)
            if args.windows:
                typed = typed.replace(b"\n", b"\r\n")
                wanted = wanted.replace(b"\n", b"\r\n")
            with tempfile.TemporaryDirectory() as folder:
                result = subprocess.run(
                    wrapper + [program] +
                    [a.encode(encoding) if not args.windows else a
                     for a in arguments],
                    input=typed, capture_output=True, cwd=folder,
                    env=environment(variables), timeout=TIMEOUT_SECONDS)
                made = os.listdir(folder)
            failures = []
            if (result.returncode, result.stderr) != (status, wanted):
                failures.append("status %d, standard error %r\n  wanted %d, %r"
                                % (result.returncode, result.stderr, status,
                                   wanted))
            if made:
                failures.append("made %r" % made)
            results.case(name, failures)
    return results.finish()


if __name__ == "__main__":
    sys.exit(main())
