#!/bin/sh
# Starts the one wine server that every Windows test of a run shares, in the
# prefix that WINEPREFIX names, and brings that prefix up to date, so no test
# meets the slow first start or its messages on standard error. Without a
# server of its own a captured run waits seconds for the server that
# inherited its pipes; the prefix's services, started here, hold none of a
# test's pipes either. `wineserver -k` ends them all after the tests.
#
# usage: start_wine.sh WINESERVER WINE...   (WINE: the command that runs wine)
set -eu
wineserver=$1
shift
"$wineserver" -k >/dev/null 2>&1 || true  # one left by an interrupted run
mkdir -p "$WINEPREFIX"
"$wineserver" -p </dev/null >/dev/null 2>&1
"$@" wineboot --init </dev/null >/dev/null 2>&1
