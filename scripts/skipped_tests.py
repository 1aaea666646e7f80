#!/usr/bin/env python3
"""Lists the skipped tests of the last ctest run with the reason each gave.

Reads Testing/Temporary/LastTest.log of a build folder: a GoogleTest skip
prints "FILE:LINE: Skipped" and then the message given to GTEST_SKIP.
"""
import re
import sys

log = sys.argv[1] if len(sys.argv) > 1 else "Testing/Temporary/LastTest.log"
test = None
reason_next = False
found = []
with open(log, errors="replace") as lines:
    for line in lines:
        line = line.rstrip("\n")
        started = re.match(r"^\d+/\d+ Testing: (.+?)(\s+# GetParam\(\).*)?$", line)
        if started:
            test, reason_next = started.group(1), False
        elif reason_next:
            found.append((test, line.strip() or "no reason given"))
            reason_next = False
        elif test and re.search(r":\d+: Skipped$", line):
            reason_next = True
if found:
    print(f"{len(found)} tests skipped:")
    for name, reason in found:
        print(f"  {name}: {reason}")
