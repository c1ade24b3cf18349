"""Peak memory while one very long line is typed as a name.

The line (Hangul in UTF-8 with an ASCII byte every 1,000 bytes, so pieces end
anywhere in a character) is typed at a pseudo-terminal whose own line
editing is off, so the kernel hands it over as it comes, with standard
output on a pipe: the program converts it without its line editor. The same
line through a pipe is measured beside it, in CP949 under a Korean legacy
locale and in UTF-8 under a UTF-8 one.

usage: long_line.py PROGRAM LAUNCHER [--megabytes 200]
(LAUNCHER is the peak-memory helper built beside the program.)
"""

import argparse
import os
import pty
import subprocess
import termios
import threading

HANGUL = "가나다라마바사아자차카타파하"


def long_name(megabytes, encoding):
    unit = (HANGUL * 24 + "a").encode(encoding)
    return unit * (megabytes * 1024 * 1024 // len(unit))


def session(name):
    return b"2\n" + name + b"\nq\n"


def drain(stream, into):
    into.append(stream.read())


def at_terminal(launcher, program, data):
    master, slave = pty.openpty()
    attributes = termios.tcgetattr(slave)
    attributes[3] &= ~(termios.ICANON | termios.ECHO)
    termios.tcsetattr(slave, termios.TCSANOW, attributes)
    child = subprocess.Popen([launcher, program], stdin=slave,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                             env=dict(os.environ, LANG="C.UTF-8"))
    os.close(slave)
    errors = []
    reader = threading.Thread(target=drain, args=(child.stderr, errors))
    reader.start()
    view = memoryview(data)
    while view:
        view = view[os.write(master, view[:65536]):]
    child.wait()
    reader.join()
    os.close(master)
    return child.returncode, errors[0]


def piped(locale):
    def run(launcher, program, data):
        result = subprocess.run([launcher, program], input=data,
                                stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE,
                                env=dict(os.environ, LC_ALL=locale))
        return result.returncode, result.stderr
    return run


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("launcher")
    parser.add_argument("--megabytes", type=int, default=200)
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    launcher = os.path.abspath(args.launcher)
    print("a %d MB name:" % args.megabytes)
    for how, run, encoding in (("terminal", at_terminal, "utf-8"),
                               ("pipe", piped("ko_KR.CP949"), "cp949"),
                               ("UTF-8 pipe", piped("C.UTF-8"), "utf-8")):
        status, errors = run(launcher, program,
                             session(long_name(args.megabytes, encoding)))
        if status != 0:
            raise SystemExit("%s: program failed with status %d" %
                             (how, status))
        print("  %-10s peak memory %d KiB" % (how,
                                                int(errors.split()[-1])))


if __name__ == "__main__":
    main()
