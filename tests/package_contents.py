"""The Debian package as built: control fields, file list and file contents.

Checks what `dpkg-deb --info` and `--contents` report, then unpacks the
package and checks the files Debian is particular about: a stripped program
that runs, manual pages and changelog compressed with `gzip -9n` (no name,
no time stamp), the Korean user guide in place of the developer's README
(UTF-8, LF line ends, no byte order mark), a machine-readable copyright
file, and a changelog whose latest entry is this version. The program must
be built with Debian's hardening, as readelf shows it: bound at load time
(BIND_NOW), the checking variants of the C library's functions (__*_chk)
and no .comment section left.

usage: package_contents.py DEB VERSION ARCHITECTURE
"""

import gzip
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "support"))
import harness  # noqa: E402

TIMEOUT_SECONDS = 60
DOC = "usr/share/doc/employee-manager/"
FILES = {
    "usr/bin/employee-manager": "-rwxr-xr-x",
    "usr/share/man/man1/employee-manager.1.gz": "-rw-r--r--",
    "usr/share/man/ko/man1/employee-manager.1.gz": "-rw-r--r--",
    DOC + "NEWS.md": "-rw-r--r--",
    DOC + "사용설명서.txt.gz": "-rw-r--r--",
    DOC + "copyright": "-rw-r--r--",
    DOC + "changelog.gz": "-rw-r--r--",
}
GZIPPED = [path for path in FILES if path.endswith(".gz")]
COPYRIGHT_FORMAT = ("Format: https://www.debian.org/doc/packaging-manuals/"
                    "copyright-format/1.0/\n")


def dpkg_deb(*arguments):
    return subprocess.run(["dpkg-deb"] + list(arguments), check=True,
                          capture_output=True, timeout=TIMEOUT_SECONDS,
                          env=harness.TOOL_ENVIRONMENT
                          ).stdout.decode()


def check_control(deb, version, architecture):
    def field(name):
        return dpkg_deb("--field", deb, name).strip()

    failures = []
    expected = {"Package": "employee-manager", "Version": version,
                "Architecture": architecture, "Section": "utils",
                "Priority": "optional"}
    for name, value in expected.items():
        if field(name) != value:
            failures.append("%s is %r, expected %r" % (name, field(name), value))
    # Filled in by dpkg-shlibdeps from the libraries the program links, and
    # libedit, SQLite and libpq, which the program loads itself.
    depends = field("Depends")
    for library in ("libc6 (>= ", "libstdc++6 (>= ", "libedit2",
                    "libsqlite3-0", "libpq5"):
        if library not in depends:
            failures.append("Depends %r lacks %s" % (depends, library))
    if not re.fullmatch(r".+ <[^@ ]+@[^@ ]+>", field("Maintainer")):
        failures.append("Maintainer %r is no name and address" %
                        field("Maintainer"))
    description = field("Description").split("\n")
    if len(description) < 2 or not description[0]:
        failures.append("Description needs a synopsis and a long text: %r" %
                        description)
    return failures


def check_file_list(deb):
    listed = {}
    for line in dpkg_deb("--contents", deb).splitlines():
        mode, owner, _, _, _, path = line.split(None, 5)
        if owner != "root/root":
            return ["%s is owned by %s" % (path, owner)]
        if not mode.startswith("d"):
            listed[path[2:]] = mode  # paths start with ./
    if listed != FILES:
        return ["files %r\n  expected %r" % (sorted(listed.items()),
                                            sorted(FILES.items()))]
    return []


def readelf(*arguments):
    return subprocess.run(["readelf", "--wide"] + list(arguments),
                          check=True, capture_output=True,
                          env=harness.TOOL_ENVIRONMENT,
                          timeout=TIMEOUT_SECONDS).stdout.decode()


def check_hardening(program):
    failures = []
    dynamic = readelf("--dynamic", program)
    if not re.search(r"\(FLAGS\)\s.*\bBIND_NOW\b", dynamic) and \
            not re.search(r"\(FLAGS_1\)\s.*\bNOW\b", dynamic):
        failures.append("program not linked with -z now")
    if not re.search(r"\bGNU_RELRO\b", readelf("--program-headers", program)):
        failures.append("program not linked with -z relro")
    if not re.search(r" __\w+_chk\b", readelf("--dyn-syms", program)):
        failures.append("program calls no __*_chk function: no "
                        "_FORTIFY_SOURCE")
    if re.search(r"\] \.comment\b", readelf("--section-headers", program)):
        failures.append("program keeps its .comment section")
    return failures


def check_files(deb, version):
    failures = []
    with tempfile.TemporaryDirectory() as root:
        dpkg_deb("--extract", deb, root)
        program = os.path.join(root, "usr/bin/employee-manager")
        kind = subprocess.run(["file", "-b", program], capture_output=True,
                              env=harness.TOOL_ENVIRONMENT,
                              check=True, timeout=TIMEOUT_SECONDS).stdout
        if b", stripped" not in kind:
            failures.append("program not stripped: %r" % kind)
        failures += check_hardening(program)
        shown = subprocess.run([program, "--version"], capture_output=True,
                               timeout=TIMEOUT_SECONDS).stdout.decode()
        if shown != "employee-manager %s\n" % version:
            failures.append("packaged program says %r" % shown)
        for path in GZIPPED:
            with open(os.path.join(root, path), "rb") as file:
                data = file.read()
            # Header: magic, method, flags (FNAME is bit 3), 4-byte mtime,
            # extra flags (2: best compression).
            if data[3] & 0x08 or data[4:8] != b"\0\0\0\0" or data[8] != 2:
                failures.append("%s is not gzip -9n" % path)
        with gzip.open(os.path.join(root, DOC + "changelog.gz"), "rt") as log:
            top = log.readline()
        if not top.startswith("employee-manager (%s) " % version):
            failures.append("changelog starts %r" % top)
        with open(os.path.join(root, DOC + "copyright")) as copyright_file:
            if copyright_file.readline() != COPYRIGHT_FORMAT:
                failures.append("copyright is not machine-readable")
        with gzip.open(os.path.join(root, "usr/share/man/ko/man1/"
                                    "employee-manager.1.gz"), "rb") as page:
            page.read().decode("utf-8")  # raises unless the page is UTF-8
        with gzip.open(os.path.join(root, DOC + "사용설명서.txt.gz"),
                       "rb") as guide_file:
            guide = guide_file.read()
        title = guide.decode("utf-8").split("\n")[0]
        if guide.startswith(b"\xef\xbb\xbf") or b"\r" in guide or \
                version not in title:
            failures.append("the guide starts %r and has %d CRs" %
                            (guide[:40], guide.count(b"\r")))
    return failures


def main():
    deb, version, architecture = sys.argv[1:4]
    results = harness.Results()
    results.case("control fields", check_control(deb, version, architecture))
    results.case("file list", check_file_list(deb))
    results.case("files", check_files(deb, version))
    return results.finish()


if __name__ == "__main__":
    sys.exit(main())
