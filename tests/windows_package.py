"""The Windows zip as a user gets it.

Unpacks the zip and checks each file as Windows will read it: the guide's
Korean name stored as UTF-8 (with the flag that says so), the guide UTF-8
with a byte order mark and the licence, both with CR LF line ends; the
program stripped, importing only DLLs that come with Windows (none of the
MinGW runtime's), with a version
resource that names this version and a manifest for Windows 10 and 11 that
asks for no rights and no code page of its own. Then the program from the
zip runs under wine: its --version must match the resource, and its --help
must name the guide and a cmd example.

usage: windows_package.py --wine "WINE ARGS" --wineserver WINESERVER ZIP VERSION
"""

import argparse
import os
import shlex
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
import zipfile

TIMEOUT_SECONDS = 60
GUIDE = "사용설명서.txt"
FILES = ["employee-manager.exe", GUIDE, "LICENSE.txt"]
# What every Windows has; anything else would have to be shipped beside it.
SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll", "shell32.dll", "user32.dll",
               "advapi32.dll"}
UTF8_NAME_FLAG = 0x800
BOM = b"\xef\xbb\xbf"
RT_VERSION, RT_MANIFEST = 16, 24
WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"


def line_end_faults(data):
    """What is wrong with `data` as a file of CR LF lines."""
    faults = []
    if data.count(b"\n") != data.count(b"\r\n"):
        faults.append("a LF without its CR")
    if data.count(b"\r") != data.count(b"\r\n"):
        faults.append("a CR without its LF")
    if not data.endswith(b"\r\n"):
        faults.append("no line end at the end")
    return faults


class PortableExecutable:
    """The parts of a PE file this test reads."""

    def __init__(self, data):
        self.data = data
        header = struct.unpack_from("<I", data, 0x3C)[0]
        if data[header:header + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        (_, sections, _, self.symbol_table, self.symbols, optional_size,
         _) = struct.unpack_from("<HHIIIHH", data, header + 4)
        optional = header + 24
        if struct.unpack_from("<H", data, optional)[0] != 0x20B:
            raise ValueError("not a PE32+ file")
        directories = optional + 112
        self.directories = [struct.unpack_from("<II", data, directories + 8 * i)
                            for i in range(16)]
        self.sections = []
        start = optional + optional_size
        for i in range(sections):
            name, virtual_size, address, raw_size, raw_offset = \
                struct.unpack_from("<8sIIII", data, start + 40 * i)
            self.sections.append((name.rstrip(b"\0").decode(), address,
                                  max(virtual_size, raw_size), raw_offset))

    def offset(self, rva):
        for _, address, size, raw_offset in self.sections:
            if address <= rva < address + size:
                return rva - address + raw_offset
        raise ValueError("address %#x is in no section" % rva)

    def c_string(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode()

    def imports(self):
        rva, _ = self.directories[1]
        names = []
        at = self.offset(rva)
        while True:
            name = struct.unpack_from("<5I", self.data, at)[3]
            if name == 0:
                return names
            names.append(self.c_string(name))
            at += 20

    def resources(self, kind):
        """The data of every resource of type `kind`."""
        base = self.offset(self.directories[2][0])

        def entries(table):
            named, numbered = struct.unpack_from("<HH", self.data,
                                                 base + table + 12)
            for i in range(named + numbered):
                yield struct.unpack_from("<II", self.data,
                                         base + table + 16 + 8 * i)

        def leaves(table):
            for _, target in entries(table):
                if target & 0x80000000:
                    yield from leaves(target & 0x7FFFFFFF)
                else:
                    rva, size = struct.unpack_from("<II", self.data,
                                                   base + target)
                    start = self.offset(rva)
                    yield self.data[start:start + size]

        for ident, target in entries(0):
            if ident == kind and target & 0x80000000:
                yield from leaves(target & 0x7FFFFFFF)


def version_blocks(data, start=0, end=None):
    """The VS_VERSIONINFO tree: (key, value, children) for each block."""
    end = len(data) if end is None else end
    blocks = []
    while start + 6 <= end:
        length, value_length, kind = struct.unpack_from("<HHH", data, start)
        if length == 0:
            break
        key_end = start + 6
        while data[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = data[start + 6:key_end].decode("utf-16-le")
        at = (key_end + 2 + 3) & ~3
        size = value_length * 2 if kind == 1 else value_length
        value = data[at:at + size]
        if kind == 1:
            value = value.decode("utf-16-le").rstrip("\0")
        children = version_blocks(data, (at + size + 3) & ~3, start + length)
        blocks.append((key, value, children))
        start = (start + length + 3) & ~3
    return blocks


def check_version(program, version):
    failures = []
    resources = list(program.resources(RT_VERSION))
    if len(resources) != 1:
        return ["%d version resources" % len(resources)]
    [(key, fixed, children)] = version_blocks(resources[0])
    if key != "VS_VERSION_INFO" or fixed[:4] != b"\xbd\x04\xef\xfe":
        return ["no VS_VERSION_INFO with its fixed part"]
    file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<4I",
                                                                  fixed, 8)
    numbers = [int(part) for part in version.split(".")] + [0]
    expected = ((numbers[0] << 16) | numbers[1], (numbers[2] << 16) | 0)
    if (file_ms, file_ls) != expected or (product_ms, product_ls) != expected:
        failures.append("fixed versions %#x %#x, %#x %#x" %
                        (file_ms, file_ls, product_ms, product_ls))
    strings = {}
    for child_key, _, tables in children:
        if child_key == "StringFileInfo":
            for _, _, values in tables:
                strings.update((name, value) for name, value, _ in values)
    for name in ("FileVersion", "ProductVersion"):
        if strings.get(name) != version:
            failures.append("%s is %r" % (name, strings.get(name)))
    if strings.get("FileDescription") != "사원(급여)관리 프로그램":
        failures.append("FileDescription is %r (Korean lost?)" %
                        strings.get("FileDescription"))
    if not strings.get("LegalCopyright", "").startswith("Copyright "):
        failures.append("LegalCopyright is %r" % strings.get("LegalCopyright"))
    return failures


def check_manifest(program):
    resources = list(program.resources(RT_MANIFEST))
    if len(resources) != 1:
        return ["%d manifests" % len(resources)]
    root = ElementTree.fromstring(resources[0])
    failures = []
    levels = [element.get("level") for element in
              root.iter(ASM_V3 + "requestedExecutionLevel")]
    if levels != ["asInvoker"]:
        failures.append("execution levels %r" % levels)
    systems = [element.get("Id") for element in
               root.iter(COMPATIBILITY + "supportedOS")]
    if WINDOWS_10 not in systems:
        failures.append("Windows 10 and 11 not among %r" % systems)
    if any(element.tag.endswith("activeCodePage") for element in root.iter()):
        failures.append("the manifest sets the ANSI code page")
    return failures


def check_program(path, version):
    with open(path, "rb") as file:
        program = PortableExecutable(file.read())
    failures = []
    if program.symbol_table or program.symbols:
        failures.append("not stripped: %d symbols" % program.symbols)
    debug = [name for name, _, _, _ in program.sections
             if name.startswith((".debug", "/"))]
    if debug:
        failures.append("debug sections %r" % debug)
    imports = sorted(name.lower() for name in program.imports())
    if "kernel32.dll" not in imports or not set(imports) <= SYSTEM_DLLS:
        failures.append("imports %r" % imports)
    return failures + check_version(program, version) + \
        check_manifest(program)


def check_runs(wine, path, version):
    """The program from the zip, run by wine from the zip's folder."""
    failures = []

    def run(*arguments):
        return subprocess.run(wine + [path] + list(arguments),
                              cwd=os.path.dirname(path), capture_output=True,
                              stdin=subprocess.DEVNULL,
                              timeout=TIMEOUT_SECONDS)

    shown = run("--version")
    if shown.stdout != b"employee-manager %s\r\n" % version.encode():
        failures.append("--version says %r (status %d, %r)" %
                        (shown.stdout, shown.returncode, shown.stderr))
    helped = run("--help")
    text = helped.stdout.decode("cp949", errors="replace")
    for wanted in (GUIDE, "employee-manager.exe < "):
        if wanted not in text:
            failures.append("--help does not name %r:\n%s" % (wanted, text))
    for unwanted in ("man employee-manager", "printf"):
        if unwanted in text:
            failures.append("--help shows %r, which Windows lacks" % unwanted)
    return failures


def check_zip(archive, version, folder):
    failures = []
    top = "employee-manager-%s-windows-x64/" % version
    with zipfile.ZipFile(archive) as package:
        entries = package.infolist()
        names = sorted(entry.filename for entry in entries)
        if names != sorted(top + name for name in FILES):
            return ["the zip holds %r" % names], None
        for entry in entries:
            if not entry.filename.isascii() and \
                    not entry.flag_bits & UTF8_NAME_FLAG:
                failures.append("%r lacks the UTF-8 name flag" %
                                entry.filename)
        package.extractall(folder)
    root = os.path.join(folder, top)
    with open(os.path.join(root, GUIDE), "rb") as file:
        guide = file.read()
    if not guide.startswith(BOM):
        failures.append("the guide has no byte order mark")
    try:
        first_line = guide[len(BOM):].decode("utf-8").split("\r\n")[0]
        if version not in first_line:
            failures.append("the guide's title %r lacks the version" %
                            first_line)
    except UnicodeDecodeError as error:
        failures.append("the guide is not UTF-8: %s" % error)
    failures += ["guide: " + fault for fault in line_end_faults(guide)]
    with open(os.path.join(root, "LICENSE.txt"), "rb") as file:
        licence = file.read()
    if licence.startswith(BOM) or not licence.startswith(b"MIT License"):
        failures.append("LICENSE.txt starts %r" % licence[:16])
    failures += ["LICENSE.txt: " + fault for fault in line_end_faults(licence)]
    return failures, os.path.join(root, "employee-manager.exe")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", required=True)
    parser.add_argument("--wineserver", required=True)
    parser.add_argument("zip")
    parser.add_argument("version")
    args = parser.parse_args()
    wine = shlex.split(args.wine)
    with tempfile.TemporaryDirectory() as folder:
        failures, program = check_zip(args.zip, args.version, folder)
        if program:
            failures += check_program(program, args.version)
            # A server and a prefix of this run's own, holding none of its
            # pipes, as for the other Windows tests.
            subprocess.run([os.path.join(os.path.dirname(
                os.path.abspath(__file__)), "start_wine.sh"),
                args.wineserver] + wine, check=True, timeout=TIMEOUT_SECONDS)
            try:
                failures += check_runs(wine, program, args.version)
            finally:
                subprocess.run([args.wineserver, "-k"],
                               stderr=subprocess.DEVNULL)
    for failure in failures:
        print("FAIL " + failure)
    print("ok" if not failures else "%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
