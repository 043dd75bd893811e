#!/bin/sh
# One Wine session for a whole test run, in $WINEPREFIX.
#   wine_session.sh start WINE   creates the prefix on first use (about 10 s) and starts one
#                                persistent wine server, so that each later start of a Windows
#                                program takes a tenth of a second;
#   wine_session.sh stop WINE    ends that server.
# wineserver puts itself in a session of its own and returns once it listens, so nothing that
# follows races it, and CTest is left no pipe to wait on. What Wine says on a failed start is
# printed, since that is all a CI log will show of it.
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
    if ! "$wineserver" -p </dev/null >"$log" 2>&1 ||
       ! "$wine" cmd /c exit 0 </dev/null >>"$log" 2>&1; then
      cat "$log" >&2
      exit 1
    fi
    ;;
  stop)
    "$wineserver" -k </dev/null >/dev/null 2>&1 || true
    ;;
esac
