#!/usr/bin/env bash
# Makes sure this machine has the Debian packages one job needs, and nothing
# more. Each job names its sets:
#   build    the compiler, CMake, make and the program's own libraries
#   test     GoogleTest, Python, valgrind, groff, tmux and strace, for make test
#   python   Python, for make test-package
#   bench    Python and the sqlite3 shell, which make bench compares with
#   package  dpkg-dev and file, which CPack's dependency detection runs
#   lint     lintian, for make lint-package
#   tidy     clang-tidy
#   format   clang-format
#   windows  the MinGW-w64 cross compiler and Wine (without recommends)
#   windows-test  GoogleTest's sources, tmux and the locale sources (for
#            ko_KR.UTF-8), for make test-windows
#   fuzz     AFL++, for make fuzz
# As root, whatever is missing is installed with apt-get. Anyone else is told
# the exact apt-get line to run, and the job stops: nothing is installed
# behind the user's back.
#
# usage: tools/ensure-deps.sh SET...
set -euo pipefail

# The packages of a set, each as PACKAGE or PACKAGE:COMMAND; a package whose
# command is on the PATH counts as present even when it came from elsewhere.
packages_of() {
  case $1 in
    build) echo g++:g++ cmake:cmake make:make libedit-dev libsqlite3-dev ;;
    test) echo libgtest-dev python3:python3 valgrind:valgrind groff-base:groff tmux:tmux strace:strace ;;
    python) echo python3:python3 ;;
    bench) echo python3:python3 sqlite3:sqlite3 ;;
    package) echo dpkg-dev:dpkg-shlibdeps file:file ;;
    lint) echo lintian:lintian ;;
    tidy) echo clang-tidy:clang-tidy ;;
    format) echo clang-format:clang-format ;;
    windows) echo g++-mingw-w64-x86-64-posix wine64 ;;
    windows-test) echo googletest tmux:tmux locales wine64-tools:wineg++ ;;
    fuzz) echo afl++:afl-fuzz ;;
    *) return 1 ;;
  esac
}

installed() {  # installed PACKAGE
  local status
  status=$(dpkg-query -W -f='${Status}\n' "$1" 2>/dev/null) || return 1
  [[ $status == *"ok installed"* ]]
}

if [ $# -eq 0 ]; then
  echo "usage: $0 SET... (build, test, python, bench, package, lint, tidy, format, windows, windows-test, fuzz)" >&2
  exit 2
fi

missing=()          # installed with their recommendations, as apt-get does
missing_bare=()     # installed with --no-install-recommends
for set in "$@"; do
  if ! entries=$(packages_of "$set"); then
    echo "$0: unknown set '$set'" >&2
    exit 2
  fi
  for entry in $entries; do
    package=${entry%%:*}
    command=${entry#*:}
    if [ "$command" != "$entry" ] && command -v "$command" >/dev/null 2>&1; then
      continue
    fi
    installed "$package" && continue
    if [ "$set" = windows ]; then
      missing_bare+=("$package")
    else
      missing+=("$package")
    fi
  done
done
if [ ${#missing[@]} -eq 0 ] && [ ${#missing_bare[@]} -eq 0 ]; then
  exit 0
fi

all_missing=("${missing[@]}" "${missing_bare[@]}")
if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null 2>&1; then
  echo "$0: missing Debian packages: ${all_missing[*]}" >&2
  echo "Install them as root, then run make again:" >&2
  [ ${#missing[@]} -eq 0 ] || echo "  apt-get install ${missing[*]}" >&2
  [ ${#missing_bare[@]} -eq 0 ] ||
    echo "  apt-get install --no-install-recommends ${missing_bare[*]}" >&2
  exit 1
fi

echo "installing: ${all_missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
[ ${#missing[@]} -eq 0 ] || apt-get install -y -q "${missing[@]}"
[ ${#missing_bare[@]} -eq 0 ] ||
  apt-get install -y -q --no-install-recommends "${missing_bare[@]}"
