"""`cmake --install` into a scratch DESTDIR, and the uninstall that undoes it.

The installed tree must hold exactly the program, its two manual pages and
its documents, with the program executable and runnable from there; the
uninstall script must then remove every one of those files and the
program's own documents folder.

usage: install_tree.py CMAKE BUILD_DIR UNINSTALL_SCRIPT
"""

import os
import stat
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "support"))
import harness  # noqa: E402

TIMEOUT_SECONDS = 120
PREFIX = "/usr/local"
EXPECTED = {
    "bin/employee-manager": 0o755,
    "share/man/man1/employee-manager.1": 0o644,
    "share/man/ko/man1/employee-manager.1": 0o644,
    "share/doc/employee-manager/README.md": 0o644,
    "share/doc/employee-manager/NEWS.md": 0o644,
    "share/doc/employee-manager/사용설명서.txt": 0o644,
    "share/doc/employee-manager/LICENSE": 0o644,
    "share/doc/employee-manager/copyright": 0o644,
}


def files_under(root):
    found = {}
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            found[os.path.relpath(path, root)] = stat.S_IMODE(
                os.lstat(path).st_mode)
    return found


def main():
    cmake, build_dir, uninstall = sys.argv[1:4]
    results = harness.Results()
    with tempfile.TemporaryDirectory() as destdir:
        env = dict(os.environ, DESTDIR=destdir)
        subprocess.run([cmake, "--install", build_dir, "--prefix", PREFIX],
                       env=env, check=True, stdout=subprocess.DEVNULL,
                       timeout=TIMEOUT_SECONDS)
        root = destdir + PREFIX
        installed = files_under(root)
        results.check(installed == EXPECTED,
                      "installed %r\n  expected %r" %
                      (sorted(installed.items()), sorted(EXPECTED.items())))
        program = os.path.join(root, "bin/employee-manager")
        if os.path.exists(program):
            shown = subprocess.run([program, "--version"], capture_output=True,
                                   timeout=TIMEOUT_SECONDS)
            results.check(shown.returncode == 0 and
                          shown.stdout.startswith(b"employee-manager "),
                          "installed program: %r" % (shown,))

        manifest = os.path.join(build_dir, "install_manifest.txt")
        subprocess.run([cmake, "-DMANIFEST=" + manifest, "-P", uninstall],
                       env=env, check=True, stdout=subprocess.DEVNULL,
                       timeout=TIMEOUT_SECONDS)
        left = files_under(destdir)
        results.check(not left, "uninstall left %r" % sorted(left))
        results.check(not os.path.exists(
            os.path.join(root, "share/doc/employee-manager")),
            "uninstall left the documents folder")
    return results.finish()


if __name__ == "__main__":
    sys.exit(main())
