#!/bin/sh
# One Wine session for a whole test run, in $WINEPREFIX.
#   wine_session.sh start WINE   creates the prefix on first use (about 10 s) and starts one
#                                persistent wine server, so that each later start of a Windows
#                                program takes a tenth of a second;
#   wine_session.sh stop WINE    ends that server and waits for it to be gone.
# wineserver puts itself in a session of its own and returns once it listens, so CTest is left no
# pipe to wait on; it refuses to start beside a server already running for the prefix, which is
# as good. A server still on its way out can fail the first program: it is ended, and the start
# tried once more. What Wine says on a failed start is printed, since a CI log shows nothing else.
set -eu
wine=$2
wineserver=$(dirname "$wine")/wineserver
case "$1" in
  start)
    mkdir -p "$WINEPREFIX"
    if [ ! -O "$WINEPREFIX" ]; then
      echo "Wine will not use $WINEPREFIX: it is owned by uid $(stat -c %u "$WINEPREFIX"), not by $(id -u)" >&2
      exit 1
    fi
    log=$(mktemp)
    trap 'rm -f "$log"' EXIT
    started() {
      "$wineserver" -p </dev/null >>"$log" 2>&1 || true
      "$wine" cmd /c exit 0 </dev/null >>"$log" 2>&1
    }
    if ! started; then
      "$wineserver" -k </dev/null >/dev/null 2>&1 || true
      "$wineserver" -w </dev/null >/dev/null 2>&1 || true
      if ! started; then
        echo "Wine did not start in $WINEPREFIX:" >&2
        cat "$log" >&2
        exit 1
      fi
    fi
    ;;
  stop)
    "$wineserver" -k </dev/null >/dev/null 2>&1 || true
    "$wineserver" -w </dev/null >/dev/null 2>&1 || true
    ;;
esac
