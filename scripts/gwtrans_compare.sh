#!/bin/bash
# Compares what two builds of the converter make of the same programs:
# gwtrans (its console text, exit code and NAME.TAV) under every option set,
# gwt1 alone (NAME.TMP, NAME.LBL, console, exit code) with and without
# EXTEND, and gwt2 alone on the inputs of the pass-2 cases.
#
#   scripts/gwtrans_compare.sh OLD_BIN NEW_BIN [PROGRAM.BAS...]
#
# The programs compared are the golden inputs under tests/converter, the
# GW-BASIC corpus (TAVO_SHARED_DIR, /work/shared by default) and any given
# on the command line. Each is copied into a scratch directory first, since
# gwtrans writes beside its input. Prints the differences and the count of
# outputs compared; the exit code is 1 when any differ.
set -u
old_bin=$(realpath "$1")
new_bin=$(realpath "$2")
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
shared=${TAVO_SHARED_DIR:-/work/shared}
scratch=$(mktemp -d /tmp/gwtrans_compare.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

programs=$scratch/programs
{
  find "$root/tests/converter" -iname '*.bas' -type f
  [ -d "$shared/corpus/gwbasic" ] && find "$shared/corpus/gwbasic" -iname '*.bas' -type f
  for extra in "$@"; do realpath "$extra"; done
} | sort > "$programs"

option_sets=("" "EXTEND" "NOCOMMENTS" "NOWARNINGS" "NOERRORS" "NOCOMMENTS NOWARNINGS NOERRORS"
             "EXTEND NOCOMMENTS" "EXTEND NOWARNINGS NOERRORS" "EXTEND NOCOMMENTS NOWARNINGS NOERRORS")

# run_one BIN DIR PROGRAM: every output of one build for one program, as
# one text per output in DIR.
run_one() {
  local bin=$1 dir=$2 program=$3
  local name
  name=$(basename "$program")
  local stem=${name%.*}
  mkdir -p "$dir"
  local index=0
  for options in "${option_sets[@]}"; do
    local work=$dir/run$index
    mkdir -p "$work"
    cp "$program" "$work/$name"
    # shellcheck disable=SC2086
    (cd "$work" && "$bin/gwtrans" "$name" $options < /dev/null > console.txt 2>&1; echo "exit $?" >> console.txt)
    index=$((index + 1))
  done
  for extend in "" "EXTEND"; do
    local work=$dir/pass1$extend
    mkdir -p "$work"
    cp "$program" "$work/$name"
    # shellcheck disable=SC2086
    (cd "$work" && "$bin/gwt1" "$name" "$stem.TMP" "$stem.LBL" $extend gwt1 < /dev/null > console.txt 2>&1
     echo "exit $?" >> console.txt)
  done
}

compare_program() {
  local program=$1
  local key
  key=$(echo "$program" | md5sum | cut -c1-12)
  run_one "$old_bin" "$scratch/old/$key" "$program"
  run_one "$new_bin" "$scratch/new/$key" "$program"
  local count
  count=$(find "$scratch/old/$key" -type f ! -name "$(basename "$program")" | wc -l)
  if ! diff -r "$scratch/old/$key" "$scratch/new/$key" > "$scratch/diff.$key" 2>&1; then
    echo "DIFFERENT: $program"
    head -20 "$scratch/diff.$key"
    echo "$count" > "$scratch/count.$key.bad"
  else
    echo "$count" > "$scratch/count.$key"
  fi
  rm -rf "$scratch/old/$key" "$scratch/new/$key"
}

# Pass 2 alone on the inputs of each pass-2 case: NAME.TMP, NAME.LBL, NAME.BAS.
compare_case() {
  local case_file=$1
  local key
  key=$(echo "$case_file" | md5sum | cut -c1-12)
  local base=$scratch/case.$key
  mkdir -p "$base"
  awk -v dir="$base" '
    /^--- / { section = $2; file = ""; if (section == "tmp") file = "C.TMP"; else if (section == "lbl") file = "C.LBL";
              else if (section == "bas" || section == "bas-noeol") file = "C.BAS";
              if (file != "") printf "" > (dir "/" file); next }
    file != "" { print >> (dir "/" file) }
    section != "tmp" && section != "lbl" && section != "bas" && section != "bas-noeol" { file = "" }
  ' "$case_file"
  local count=0 index=0
  for options in "x x x" "NOCOMMENTS x x" "x NOWARNINGS x" "x x NOERRORS" "NOCOMMENTS NOWARNINGS NOERRORS"; do
    for extend in "" "EXTEND"; do
      for build in old new; do
        local bin=$old_bin
        [ $build = new ] && bin=$new_bin
        local work=$base/$build/run$index
        mkdir -p "$work"
        cp "$base"/C.* "$work/"
        # shellcheck disable=SC2086
        (cd "$work" && "$bin/gwt2" C.TMP C.TAV C.BAS C.LBL $options $extend gwt2 < /dev/null > console.txt 2>&1
         echo "exit $?" >> console.txt)
      done
      index=$((index + 1))
      count=$((count + 2))
    done
  done
  if ! diff -r "$base/old" "$base/new" > "$scratch/diff.$key" 2>&1; then
    echo "DIFFERENT: $case_file"
    head -20 "$scratch/diff.$key"
    echo "$count" > "$scratch/count.$key.bad"
  else
    echo "$count" > "$scratch/count.$key"
  fi
  rm -rf "$base"
}

export -f run_one compare_program compare_case
export old_bin new_bin scratch
export option_sets_text
option_sets_text=$(printf '%s\n' "${option_sets[@]}")
# Arrays do not pass through export: each worker rebuilds the list.
worker() {
  mapfile -t option_sets <<< "$option_sets_text"
  "$@"
}
export -f worker

xargs -a "$programs" -d '\n' -P 4 -I{} bash -c 'worker compare_program "$1"' _ {}
find "$root/tests/converter/pass2/cases" -name '*.case' -type f | sort |
  xargs -d '\n' -P 4 -I{} bash -c 'worker compare_case "$1"' _ {}

total=$(cat "$scratch"/count.* 2>/dev/null | paste -sd+ | bc)
bad=$(ls "$scratch"/count.*.bad 2>/dev/null | wc -l)
echo "$(wc -l < "$programs") programs and the pass-2 cases: $total outputs compared, $bad inputs differ"
[ "$bad" -eq 0 ]
