#!/bin/sh
# Starts the one wine server that every Windows test of a run shares, in the
# prefix that WINEPREFIX names, and brings that prefix up to date, so no test
# meets the slow first start or its messages on standard error. Without a
# server of its own a captured run waits seconds for the server that
# inherited its pipes; the prefix's services, started here, hold none of a
# test's pipes either. `wineserver -k` ends them all after the tests. It
# also makes sure of the Korean UTF-8 locale the transcripts run under.
#
# usage: start_wine.sh WINESERVER WINE...   (WINE: the command that runs wine)
set -eu
wineserver=$1
shift
# Under ko_KR.UTF-8 wine's ANSI code page is 949, a Korean Windows's, and it
# spells Windows file names in UTF-8; without the locale wine would run in
# the C locale without a word. tools/ensure-deps.sh windows-test makes it.
if [ "$(LC_ALL=ko_KR.UTF-8 locale charmap 2>/dev/null)" != UTF-8 ]; then
  echo "$0: the ko_KR.UTF-8 locale is missing; as root run:" >&2
  echo "  tools/ensure-deps.sh windows-test" >&2
  exit 1
fi
"$wineserver" -k >/dev/null 2>&1 || true  # one left by an interrupted run
mkdir -p "$WINEPREFIX"
"$wineserver" -p </dev/null >/dev/null 2>&1
"$@" wineboot --init </dev/null >/dev/null 2>&1
