"""The figures of one `make bench`, gathered for its closing table.

Each bench script that is given a file (--figures FILE) adds its headline
figures to it as it measures them, one line each: what, value, target. A
ratio meets its target when it is at most the target; a figure without a
target is shown for its value alone, and one that could not be measured
(a helper or a build missing) is listed all the same, so the table shows
what is absent rather than silently leaving it out.

usage: figures.py FILE  (prints the table of FILE)
"""

import sys


class Figures:
    """Appends figures to a file; with no file, keeps nothing."""

    def __init__(self, path):
        self.path = path

    def record(self, what, value, target=None):
        """`value` None for a figure that could not be measured; `target`
        None for one that has none."""
        if not self.path:
            return
        with open(self.path, "a", encoding="utf-8") as f:
            f.write("%s\t%s\t%s\n" % (
                what, "" if value is None else repr(float(value)),
                "" if target is None else repr(float(target))))


def verdict(value, target):
    if value is None:
        return "not measured"
    if target is None:
        return "-"
    return "met" if value <= target else "not met"


def number(value):
    if value is None:
        return "-"
    return "%.3f" % value if abs(value) < 10 else "%.1f" % value


def table(lines):
    """The rows of the closing table, from the file's lines."""
    rows = []
    for line in lines:
        what, value, target = line.rstrip("\n").split("\t")
        value = float(value) if value else None
        target = float(target) if target else None
        rows.append((what, number(value),
                     "-" if target is None else "<= %s" % number(target),
                     verdict(value, target)))
    width = max([len("figure")] + [len(row[0]) for row in rows])
    header = ("figure", "value", "target", "verdict")
    return ["%-*s %10s %10s  %s" % ((width,) + row) for row in
            [header] + rows]


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: figures.py FILE")
    try:
        with open(sys.argv[1], encoding="utf-8") as f:
            lines = f.readlines()
    except FileNotFoundError:
        lines = []
    print("Summary of this run:")
    if not lines:
        print("  no figures were recorded")
        return 0
    for row in table(lines):
        print(row.rstrip())
    return 0


if __name__ == "__main__":
    sys.exit(main())
