#!/usr/bin/env bash
# Makes sure this machine has the Debian packages and the locales one job
# needs, and nothing more. Each job names its sets:
#   build    the compiler, CMake, make and the program's own libraries
#   test     GoogleTest, Python, valgrind, groff, tmux, strace, the
#            PostgreSQL server (a throwaway cluster for the register on a
#            server), and the ko_KR.CP949 and ko_KR.UTF-8 locales the tests
#            run under
#   python   Python, for make test-package
#   bench    Python, the sqlite3 shell, which make bench compares with,
#            strace (which counts the reads of a paste at a terminal), the
#            PostgreSQL server (a throwaway cluster) and ko_KR.CP949
#   package  dpkg-dev and file, which CPack's dependency detection runs
#   lint     lintian, for make lint-package
#   tidy     clang-tidy
#   format   clang-format
#   windows  the MinGW-w64 cross compiler and Wine (without recommends)
#   windows-test  GoogleTest's sources, tmux, winegcc (for the SQLite
#            stand-in the register tests load under wine) and ko_KR.UTF-8
#            (wine's ANSI code page is 949 under it), for make test-windows
#   korean   the C library's translated messages, so the tests can run as
#            on a Korean user's machine (LANG=ko_KR.UTF-8)
#   fuzz     AFL++ and ko_KR.CP949, for make fuzz
# As root, whatever is missing is installed with apt-get and each missing
# locale is generated with localedef. Anyone else is told the exact lines to
# run, and the job stops: nothing is installed behind the user's back.
#
# Jobs started at once (make tidy beside make test) each take one lock
# around apt-get update, apt-get install and localedef, and look again once
# they hold it, so the second waits and then finds what the first installed.
#
# usage: tools/ensure-deps.sh SET...
set -euo pipefail

# The packages of a set, each as PACKAGE or PACKAGE:COMMAND; a package whose
# command is on the PATH counts as present even when it came from elsewhere.
packages_of() {
  case $1 in
    build) echo g++:g++ cmake:cmake make:make libedit-dev libsqlite3-dev libpq-dev ;;
    test) echo libgtest-dev python3:python3 valgrind:valgrind groff-base:groff tmux:tmux strace:strace locales postgresql ;;
    python) echo python3:python3 ;;
    bench) echo python3:python3 sqlite3:sqlite3 strace:strace locales postgresql ;;
    package) echo dpkg-dev:dpkg-shlibdeps file:file ;;
    lint) echo lintian:lintian ;;
    tidy) echo clang-tidy:clang-tidy ;;
    format) echo clang-format:clang-format ;;
    windows) echo g++-mingw-w64-x86-64-posix wine64 ;;
    windows-test) echo googletest tmux:tmux locales wine64-tools:wineg++ ;;
    korean) echo locales libc-l10n ;;
    fuzz) echo afl++:afl-fuzz locales ;;
    *) return 1 ;;
  esac
}

# The locales of a set, each as NAME:SOURCE:CHARMAP for localedef.
locales_of() {
  case $1 in
    test) echo ko_KR.CP949:ko_KR:CP949 ko_KR.UTF-8:ko_KR:UTF-8 ;;
    bench | fuzz) echo ko_KR.CP949:ko_KR:CP949 ;;
    windows-test | korean) echo ko_KR.UTF-8:ko_KR:UTF-8 ;;
  esac
}

installed() {  # installed PACKAGE
  local status
  status=$(dpkg-query -W -f='${Status}\n' "$1" 2>/dev/null) || return 1
  [[ $status == *"ok installed"* ]]
}

# A locale is there when the C library takes it: under a name it does not
# know, `locale charmap` answers for the C locale instead.
has_locale() {  # has_locale NAME CHARMAP
  local charmap
  charmap=$(LC_ALL=$1 locale charmap 2>/dev/null) || return 1
  [ "$charmap" = "$2" ]
}

# Fills missing, missing_bare and missing_locales with what the sets lack.
find_missing() {
  missing=()          # installed with their recommendations, as apt-get does
  missing_bare=()     # installed with --no-install-recommends
  missing_locales=()  # NAME:SOURCE:CHARMAP
  local set entries entry package command
  for set in "${sets[@]}"; do
    entries=$(packages_of "$set")
    for entry in $entries; do
      package=${entry%%:*}
      command=${entry#*:}
      if [ "$command" != "$entry" ] && command -v "$command" >/dev/null 2>&1; then
        continue
      fi
      installed "$package" && continue
      [[ " ${missing[*]} ${missing_bare[*]} " == *" $package "* ]] && continue
      if [ "$set" = windows ]; then
        missing_bare+=("$package")
      else
        missing+=("$package")
      fi
    done
    for entry in $(locales_of "$set"); do
      IFS=: read -r name _ charmap <<<"$entry"
      has_locale "$name" "$charmap" && continue
      [[ " ${missing_locales[*]} " == *" $entry "* ]] && continue
      missing_locales+=("$entry")
    done
  done
}

nothing_missing() {
  [ ${#missing[@]} -eq 0 ] && [ ${#missing_bare[@]} -eq 0 ] &&
    [ ${#missing_locales[@]} -eq 0 ]
}

if [ $# -eq 0 ]; then
  echo "usage: $0 SET... (build, test, python, bench, package, lint, tidy, format, windows, windows-test, korean, fuzz)" >&2
  exit 2
fi
sets=("$@")
for set in "${sets[@]}"; do
  if ! packages_of "$set" >/dev/null; then
    echo "$0: unknown set '$set'" >&2
    exit 2
  fi
done

find_missing
nothing_missing && exit 0

if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null 2>&1; then
  all_missing=("${missing[@]}" "${missing_bare[@]}")
  if [ ${#all_missing[@]} -ne 0 ]; then
    echo "$0: missing Debian packages: ${all_missing[*]}" >&2
  fi
  if [ ${#missing_locales[@]} -ne 0 ]; then
    echo "$0: missing locales: ${missing_locales[*]%%:*}" >&2
  fi
  echo "Install them as root, then run make again:" >&2
  [ ${#missing[@]} -eq 0 ] || echo "  apt-get install ${missing[*]}" >&2
  [ ${#missing_bare[@]} -eq 0 ] ||
    echo "  apt-get install --no-install-recommends ${missing_bare[*]}" >&2
  for entry in "${missing_locales[@]}"; do
    IFS=: read -r name source charmap <<<"$entry"
    echo "  localedef -i $source -f $charmap $name" >&2
  done
  exit 1
fi

# apt's own locks cover one command each, not update and install together,
# and a second apt-get that finds them taken fails at once.
lock_folder=/run/lock
[ -d "$lock_folder" ] || lock_folder=/var/lock
exec 9>"$lock_folder/employee-manager-ensure-deps.lock"
flock 9
find_missing
nothing_missing && exit 0

export DEBIAN_FRONTEND=noninteractive
all_missing=("${missing[@]}" "${missing_bare[@]}")
if [ ${#all_missing[@]} -ne 0 ]; then
  echo "installing: ${all_missing[*]}"
  # Someone else's apt (an unattended upgrade) is waited for, not failed on.
  apt=(apt-get -q -o DPkg::Lock::Timeout=600)
  "${apt[@]}" update
  [ ${#missing[@]} -eq 0 ] || "${apt[@]}" install -y "${missing[@]}"
  [ ${#missing_bare[@]} -eq 0 ] ||
    "${apt[@]}" install -y --no-install-recommends "${missing_bare[@]}"
fi
for entry in "${missing_locales[@]}"; do
  IFS=: read -r name source charmap <<<"$entry"
  echo "generating the locale $name"
  # localedef warns (status 1) about characters of the charmap that the
  # source does not use; the locale is made all the same, which is checked.
  localedef -i "$source" -f "$charmap" "$name" || true
  if ! has_locale "$name" "$charmap"; then
    echo "$0: localedef did not make the locale $name" >&2
    exit 1
  fi
done
