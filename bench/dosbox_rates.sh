#!/usr/bin/env bash
# Emulated instructions per second of tavorun's two CPU engines and of DOSBox
# on the same compiled programs (the benchmark's compute loop and sieve).
#   bench/dosbox_rates.sh [BUILD_DIR] [RUNS]
# tavorun counts the instructions and times its run (--stats); DOSBox's rate
# is that count over its wall time minus its start-up (the wall time of a
# program that exits at once). Each time is the best of RUNS runs (default 3).
# Needs a build (the emulator_bench target compiles the programs) and the
# DOSBox harness beside the repository (../shared/dosbox).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-3}
harness=$root/../shared/dosbox/dosbox-run.sh
if [ ! -x "$harness" ]; then
  echo "dosbox_rates.sh: no DOSBox harness at $harness; nothing measured" >&2
  exit 0
fi
cmake --build "$build" --target emulator_bench_program tavorun >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build"/bench/compute.com "$build"/bench/sieve.com "$work/"
printf '\xb8\x00\x4c\xcd\x21' > "$work/empty.com"   # mov ax,4C00h / int 21h

now() { date +%s.%N; }
# best_wall COMMAND...: the least wall time of $runs runs, in seconds.
best_wall() {
  local best=
  for _ in $(seq "$runs"); do
    local start end took
    start=$(now); "$@" >/dev/null 2>&1 || true; end=$(now)
    took=$(echo "$end - $start" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$took < $best" | bc -l)" = 1 ]; then best=$took; fi
  done
  echo "$best"
}
# tavorun_rate ENGINE PROGRAM: "instructions seconds" of the fastest run.
tavorun_rate() {
  local best_seconds= instructions=
  for _ in $(seq "$runs"); do
    local line
    line=$("$build/bin/tavorun" --cpu "$1" --stats --max-instructions 0 "$work/$2" 2>&1 >/dev/null | grep 'instructions,')
    instructions=$(echo "$line" | sed -E 's/.*: ([0-9]+) instructions.*/\1/')
    local seconds
    seconds=$(echo "$line" | sed -E 's/.*host time ([0-9.]+) s.*/\1/')
    if [ -z "$best_seconds" ] || [ "$(echo "$seconds < $best_seconds" | bc -l)" = 1 ]; then best_seconds=$seconds; fi
  done
  echo "$instructions $best_seconds"
}

startup=$(best_wall "$harness" -t 120 -O "$work/out" "$work" EMPTY.COM)
printf 'DOSBox start-up: %.2f s\n' "$startup"
printf '%-10s %14s %10s %10s %10s %12s %12s\n' program instructions "8086 M/s" "x86emu M/s" "DOSBox M/s" "8086/x86emu" "8086/DOSBox"
for program in compute sieve; do
  read -r count own <<<"$(tavorun_rate 8086 $program.com)"
  read -r _ other <<<"$(tavorun_rate x86emu $program.com)"
  wall=$(best_wall "$harness" -t 120 -O "$work/out" "$work" "${program^^}.COM")
  dosbox=$(echo "$wall - $startup" | bc -l)
  printf '%-10s %14d %10.1f %10.1f %10.1f %11.2fx %11.2fx\n' "$program" "$count" \
    "$(echo "$count / $own / 1000000" | bc -l)" "$(echo "$count / $other / 1000000" | bc -l)" \
    "$(echo "$count / $dosbox / 1000000" | bc -l)" "$(echo "$other / $own" | bc -l)" "$(echo "$dosbox / $own" | bc -l)"
done
