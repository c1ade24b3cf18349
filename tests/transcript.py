"""Transcripts: console sessions written the way they look on a terminal.

A transcript file holds cases. A line `=== name` starts a case; what follows
is the session as the user sees it, in readable UTF-8. Within it:

  «text»      what the user types. A line break right after » is typed too
              (it is the echo of Enter); anything else after » is output.
  ⟦banner⟧    the banner, ⟦menu⟧ the main menu with its prompt,
  ⟦header⟧    the table header without its line break,
  ⟦nl⟧        a line break of output,
  ⟦B0⟧        one raw byte, given in hex (in input or output).
  ⟦add K|name|resident number|address|date|figure[|figure]⟧
              menu choice 1 and the whole add dialogue for kind K, typed
              answers included; like «», it takes the line break after it
              as the last figure's Enter.

A line `--- file NAME` ends the session and gives the exact content expected
in that file afterwards (the name is typed in CP949 and found on disk as the
locale spells it); `--- no file NAME` says the file must not exist.
`--- status N` gives the exit status expected (0 when there is none), and
each `--- stderr TEXT` line one line of standard error (none: it must stay
empty), in readable UTF-8 like the rest, ⟦B0⟧ escapes included.
`--- locale NAME...` runs the case only under those locales, for a case
about one locale's rule.
Lines starting with `##` are comments. Trailing blank lines of a block are
dropped and one line break ends each block, as every session and table ends.

Text is encoded with Python's own cp949 codec, independent of the program.
"""

import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "support"))
import harness  # noqa: E402

MENU = harness.MENU
MACROS = {
    "banner": harness.BANNER,
    "menu": harness.MENU,
    "header": harness.HEADER,
    "nl": "\n",
}
KIND_PROMPTS = harness.KIND_PROMPTS
ADD = re.compile(r"⟦add ([^⟧]*)⟧")
TOKEN = re.compile(r"«(.*?)»(\n?)|⟦([^⟧]*)⟧", re.S)


def utf8_input(data):
    """The UTF-8 of CP949 input bytes, or None when they are not all CP949
    text (raw bytes, which a UTF-8 script cannot hold)."""
    try:
        return data.decode("cp949").encode("utf-8")
    except UnicodeDecodeError:
        return None


def _encode(text):
    """CP949 bytes of text, with ⟦..⟧ escapes expanded."""
    out = bytearray()
    pos = 0
    for m in re.finditer(r"⟦([^⟧]*)⟧", text):
        out += text[pos:m.start()].encode("cp949")
        out += _macro(m.group(1))
        pos = m.end()
    out += text[pos:].encode("cp949")
    return bytes(out)


def _macro(name):
    if name in MACROS:
        return MACROS[name].encode("cp949")
    if re.fullmatch(r"[0-9A-Fa-f]{2}", name):
        return bytes([int(name, 16)])
    raise ValueError("unknown escape ⟦%s⟧" % name)


def _expand_add(m):
    kind, name, resident, address, date, *figures = m.group(1).split("|")
    prompts = KIND_PROMPTS[kind]
    if len(figures) != len(prompts):
        raise ValueError("kind %s takes %d figures: %s" %
                         (kind, len(prompts), m.group(0)))
    return ("«1»\n%s«%s»\n%s«%s»\n%s«%s»\n%s«%s»\n%s«%s»\n" %
            (harness.KIND, kind, harness.NAME, name, harness.RESIDENT,
             resident, harness.ADDRESS, address, harness.DATE, date) +
            "\n".join("%s«%s»" % pair for pair in zip(prompts, figures)))


def steps(text):
    """A session's text as it unfolds: (output, typed) byte pairs, each the
    output written before the user types, then what he types (with its line
    break when he presses Enter); the last pair's typed part is empty."""
    text = ADD.sub(_expand_add, text)
    pairs = []
    shown = bytearray()
    pos = 0
    for m in TOKEN.finditer(text):
        shown += _encode(text[pos:m.start()])
        if m.group(1) is not None:
            pairs.append((bytes(shown),
                          _encode(m.group(1)) + m.group(2).encode()))
            shown = bytearray()
        else:
            shown += _macro(m.group(3))
        pos = m.end()
    shown += _encode(text[pos:])
    pairs.append((bytes(shown), b""))
    return pairs


def split_session(text):
    """(input bytes, expected output bytes) of one session's text."""
    pairs = steps(text)
    return (b"".join(typed for _, typed in pairs),
            b"".join(shown for shown, _ in pairs))


class Case:
    def __init__(self, name):
        self.name = name
        self.session = []
        self.files = []  # (name, expected bytes or None for "must not exist")
        self.status = 0
        self.stderr = ""  # text; stderr_bytes is its CP949
        self.locales = None  # the runner's every locale


def _block(lines):
    text = "".join(lines).rstrip("\n")
    return text + "\n" if text else ""


def parse(path):
    """The cases of a transcript file, each with its input and expectations."""
    cases = []
    target = None
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines(keepends=True)
    for line in lines:
        if line.startswith("##"):
            continue
        if line.startswith("=== "):
            cases.append(Case(line[4:].strip()))
            target = cases[-1].session
        elif line.startswith("--- status "):
            cases[-1].status = int(line[11:])
            target = None
        elif line.startswith("--- locale "):
            cases[-1].locales = line[11:].split()
            target = None
        elif line.startswith("--- stderr "):
            cases[-1].stderr += line[11:].rstrip("\n") + "\n"
            target = None
        elif line.startswith("--- no file "):
            cases[-1].files.append((line[12:].strip(), None))
            target = None
        elif line.startswith("--- file "):
            body = []
            cases[-1].files.append((line[9:].strip(), body))
            target = body
        elif target is not None:
            target.append(line)
        elif line.strip():
            raise ValueError("%s: text outside a case: %r" % (path, line))
    for case in cases:
        case.input, case.output = split_session(_block(case.session))
        case.files = [(name, None if body is None else _encode(_block(body)))
                      for name, body in case.files]
        case.stderr_bytes = _encode(case.stderr)
    return cases
