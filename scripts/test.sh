#!/usr/bin/env bash
# Builds the kit and runs the whole test suite.
#   scripts/test.sh              normal build in build/, all tests
#   scripts/test.sh --sanitize   AddressSanitizer+UBSan build in build/sanitize/, all tests
# Further arguments go to ctest (for example -L dosbox or -R Frontend).
set -euo pipefail
source "$(dirname "$0")/setup.sh"

dir=$TAVO_ROOT/build type=RelWithDebInfo
if [ "${1:-}" = "--sanitize" ]; then
  shift
  dir=$TAVO_ROOT/build/sanitize type=Sanitize
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi

tavo_install_packages
tavo_build "$dir" "$type"
cd "$dir"
status=0
ctest --output-on-failure -j "$(nproc)" "$@" || status=$?
# A skip is never silent: each skipped test with the reason it gave.
[ -f Testing/Temporary/LastTest.log ] && python3 "$TAVO_ROOT/scripts/skipped_tests.py" Testing/Temporary/LastTest.log
exit $status
