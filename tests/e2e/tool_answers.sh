#!/usr/bin/env bash
# Every program answers --help with its usage (first line "usage: NAME"),
# its options and an example, --version with the project's version, and a
# missing or bad argument with the usage's first line and exit code 2.
#   tool_answers.sh VERSION PROGRAM...
set -u
version=$1
shift
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }
for program in "$@"; do
  name=$(basename "$program")
  "$program" --help >"$out/help" 2>&1; code=$?
  [ $code -eq 0 ] || fail "$name --help ended with $code"
  head -n1 "$out/help" | grep -q "^usage: $name " || fail "$name --help does not begin with its usage: $(head -n1 "$out/help")"
  grep -q -- '--version' "$out/help" || fail "$name --help names no options"
  grep -q "^example: $name " "$out/help" || fail "$name --help gives no example"

  "$program" --version >"$out/version" 2>&1; code=$?
  [ $code -eq 0 ] || fail "$name --version ended with $code"
  grep -q "^$name $version\( \|$\)" "$out/version" || fail "$name --version says \"$(cat "$out/version")\", not $version"

  for bad in "" "--no-such-option"; do
    if [ -z "$bad" ] && [ "$name" = kwplay ]; then continue; fi  # kwplay alone looks for its game
    "$program" $bad </dev/null >"$out/out" 2>"$out/err"; code=$?
    [ $code -eq 2 ] || fail "$name $bad ended with $code, not 2"
    grep -q "^usage: $name " "$out/err" || fail "$name $bad did not print the usage line: $(cat "$out/err")"
  done
done
# kwdump refuses a file that is not a game file instead of dumping its
# bytes as a raw record.
for program in "$@"; do
  [ "$(basename "$program")" = kwdump ] || continue
  printf 'KSTP\001\000\000\000 a fonts archive, not a game' >"$out/fonts.fnt"
  "$program" "$out/fonts.fnt" >"$out/out" 2>"$out/err"; code=$?
  [ $code -eq 1 ] && grep -q 'fonts.fnt is not a game file' "$out/err" && [ ! -s "$out/out" ] ||
    fail "kwdump on a fonts archive: $code $(cat "$out/err" "$out/out")"
done

# kwscript says what half of --game and --as is missing.
for program in "$@"; do
  [ "$(basename "$program")" = kwscript ] || continue
  echo 'A := 1;' >"$out/script.txt"
  "$program" --game "$out/game.kwf" "$out/script.txt" >/dev/null 2>"$out/err"; code=$?
  [ $code -eq 2 ] && grep -q -- '--game needs --as PATH' "$out/err" || fail "kwscript --game without --as: $code $(cat "$out/err")"
  "$program" --as KWDB "$out/script.txt" >/dev/null 2>"$out/err"; code=$?
  [ $code -eq 2 ] && grep -q -- '--as needs --game' "$out/err" || fail "kwscript --as without --game: $code $(cat "$out/err")"
done
[ $failed -eq 0 ] && echo "PASSED: $# programs answer --help, --version and a bad command line"
exit $failed
