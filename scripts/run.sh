#!/usr/bin/env bash
# Builds the kit and does its main job on FILE (default: examples/hello.tav):
#   FILE.TAV  compile with tavoc (messages shown), then run the program in tavorun
#   FILE.BAS  convert with gwtrans and show the resulting TAVO source
# Further arguments go to tavoc (for example B/EXE or E DEC).
set -euo pipefail
source "$(dirname "$0")/setup.sh"

tavo_install_packages
tavo_build_announced "$TAVO_ROOT/build" RelWithDebInfo

bin=$TAVO_ROOT/build/bin
file=${1:-$TAVO_ROOT/examples/hello.tav}
[ $# -gt 0 ] && shift
dir=$(cd "$(dirname "$file")" && pwd)
name=$(basename "$file")
cd "$dir"

case "${name,,}" in
  *.bas)
    "$bin/gwtrans" "$name"
    tav=$(ls -1 | grep -i -x "${name%.*}.tav" | head -n 1)
    [ -n "$tav" ] && cat "$tav"
    ;;
  *)
    # Through a pipe tavoc prints its messages as plain lines; on a terminal its
    # status screen would be cleared at the end and take the messages with it.
    "$bin/tavoc" "$name" C "$@" | cat
    stem=${name%.*}
    # The compiled program: the COM or EXE that tavoc just wrote.
    program=$(ls -1t | grep -i -x -E "${stem}\.(com|exe)" | head -n 1 || true)
    if [ -n "$program" ] && [ -x "$bin/tavorun" ]; then
      echo "--- running $program in tavorun ---"
      "$bin/tavorun" "$program"
    fi
    ;;
esac
