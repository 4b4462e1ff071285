#!/usr/bin/env bash
# Fuzzes every reader of outside bytes with libFuzzer (docs/fuzzing.md).
#
#   fuzz.sh [SECONDS [NAME...]]  builds the fuzz targets into build-fuzz/ (clang,
#                                libFuzzer, ASan and UBSan) and runs each one, or
#                                the NAMEs given, for SECONDS (default 60), two
#                                at a time; ends non-zero on any crash, timeout,
#                                leak or memory blow-up
#   fuzz.sh --keep [NAME...]     minimises what the runs found into the seeds
#                                kept in the source tree, fuzz/corpus/NAME/
#
# A run starts from the target's seeds (fuzz/corpus/NAME/ and the seeds the
# build writes to build-fuzz/fuzz/corpus/NAME/) and from what earlier runs
# found. Everything it finds stays in build-fuzz/fuzz-findings/NAME/: the
# grown corpus in corpus/, the failing inputs as crash-*, timeout-*, leak-*
# and oom-* files, and libFuzzer's output in log.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/clang_env.sh

root=$PWD
build=$root/build-fuzz
findings=$build/fuzz-findings
jobs=${KW_JOBS:-2}
input_timeout=10  # seconds for one input: far longer than any reader needs
rss_limit=2048    # MB: more is a reader allocating what the input only claims

all_targets() {
  local source name
  for source in fuzz/fuzz_*.cpp; do
    name=${source#fuzz/fuzz_}
    echo "${name%.cpp}"
  done
}

# The folders a target reads seeds from: the kept ones, then the build's.
seed_folders() {
  local folder
  for folder in "$root/fuzz/corpus/$1" "$build/fuzz/corpus/$1"; do
    if [ -d "$folder" ]; then echo "$folder"; fi
  done
}

build_targets() {
  kw_clang_configure "$build" -DKW_FUZZ=ON
  cmake --build "$build" -j"$jobs" --target kw_fuzz
}

# run_target NAME SECONDS: one libFuzzer run, inside the target's findings
# folder (the game and script readers may leave files in the current folder
# and the user folder, which is the findings folder's too).
run_target() {
  local name=$1 seconds=$2
  local out=$findings/$name status=0
  mkdir -p "$out/corpus"
  local folders
  mapfile -t folders < <(seed_folders "$name")
  (
    cd "$out"
    XDG_DATA_HOME=$out/user_home "$build/fuzz/fuzz_$name" -max_total_time="$seconds" \
      -timeout="$input_timeout" -rss_limit_mb="$rss_limit" -close_fd_mask=1 -print_final_stats=1 \
      -artifact_prefix="$out/" "$out/corpus" "${folders[@]}"
  ) >"$out/log.txt" 2>&1 || status=$?
  if [ "$status" -eq 0 ]; then
    echo "fuzz $name: $(grep -E '^#[0-9]+' "$out/log.txt" | tail -n 1)"
    return 0
  fi
  echo "fuzz $name: FAILED (exit $status); the report, from $out/log.txt:"
  grep -v -E '^#[0-9]+' "$out/log.txt" | tail -n 60
  return 1
}

# keep_target NAME: the grown corpus's inputs that reach code the seeds do
# not, copied into fuzz/corpus/NAME/ (libFuzzer's -merge=1 against every
# current seed, kept or built).
keep_target() {
  local name=$1
  local grown=$findings/$name/corpus kept=$root/fuzz/corpus/$name
  if [ ! -d "$grown" ] || [ -z "$(ls -A "$grown")" ]; then
    echo "keep $name: nothing found yet"
    return 0
  fi
  local scratch folder
  scratch=$(mktemp -d)
  mkdir "$scratch/seeds"
  while read -r folder; do cp -R "$folder/." "$scratch/seeds/"; done < <(seed_folders "$name")
  ls -A "$scratch/seeds" | sort >"$scratch/before"
  if ! (cd "$scratch" && "$build/fuzz/fuzz_$name" -merge=1 -timeout="$input_timeout" \
        -rss_limit_mb="$rss_limit" -close_fd_mask=1 "$scratch/seeds" "$grown" >"$scratch/log.txt" 2>&1); then
    echo "keep $name: merge FAILED:"
    tail -n 30 "$scratch/log.txt"
    rm -rf "$scratch"
    return 1
  fi
  local added
  added=$(ls -A "$scratch/seeds" | sort | comm -13 "$scratch/before" -)
  mkdir -p "$kept"
  for file in $added; do cp "$scratch/seeds/$file" "$kept/"; done
  echo "keep $name: $(printf '%s' "$added" | grep -c . || true) new seeds in fuzz/corpus/$name"
  rm -rf "$scratch"
}

# for_each FUNCTION ARGS -- NAMES...: FUNCTION NAME ARGS for every name, two
# at a time; false when any of them was.
for_each() {
  local action=$1
  shift
  local args=()
  while [ "$1" != "--" ]; do
    args+=("$1")
    shift
  done
  shift
  local failed=0 running=0 name
  for name in "$@"; do
    if [ "$running" -ge "$jobs" ]; then
      wait -n || failed=1
      running=$((running - 1))
    fi
    "$action" "$name" "${args[@]}" &
    running=$((running + 1))
  done
  while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
  done
  return "$failed"
}

if [ "${1:-}" = "--keep" ]; then
  shift
  mapfile -t names < <(if [ $# -gt 0 ]; then printf '%s\n' "$@"; else all_targets; fi)
  build_targets
  for_each keep_target -- "${names[@]}"
  exit
fi

seconds=${1:-60}
if [ $# -gt 0 ]; then shift; fi
mapfile -t names < <(if [ $# -gt 0 ]; then printf '%s\n' "$@"; else all_targets; fi)
build_targets
echo "fuzz: ${#names[@]} targets, $seconds s each, $jobs at a time; findings in $findings"
if for_each run_target "$seconds" -- "${names[@]}"; then
  echo "fuzz: no findings"
else
  echo "fuzz: findings above; the inputs are in $findings/NAME/" >&2
  exit 1
fi
