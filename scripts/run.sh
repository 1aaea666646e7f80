#!/usr/bin/env bash
# Builds the kit and does its main job on FILE (default: examples/hello.tav):
# compiles the TAVO source with tavoc and shows the compiler's messages.
set -euo pipefail
source "$(dirname "$0")/setup.sh"

tavo_install_packages
tavo_build "$TAVO_ROOT/build" RelWithDebInfo >/dev/null

file=${1:-$TAVO_ROOT/examples/hello.tav}
cd "$(dirname "$file")"
"$TAVO_ROOT/build/bin/tavoc" "$(basename "$file")" C
