#!/usr/bin/env bash
# How the built player fails at start, as a new user meets it: without a
# display, on a file that is not a game, on a folder without one; and that
# --tell only reports. Each must end with exit code 1 and one clear line
# (timeout only guards against a hang; it measures nothing).
#   start_failures.sh KWPLAY GAME_FOLDER OUTPUT_FOLDER
set -u
kwplay=$1 game=$2 out=$3
rm -rf "$out" && mkdir -p "$out/empty" "$out/home"
export XDG_DATA_HOME="$out/home" SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
# Under the sanitizers: what the desktop's libraries keep is theirs.
export LSAN_OPTIONS="suppressions=$(dirname "$0")/desktop_libs.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
failed=0
fail() { echo "FAILED: $*"; failed=1; }

# expect CODE PATTERN -- COMMAND...: the exit code and a line of stderr.
expect() {
  local code=$1 pattern=$2
  shift 3
  timeout 20 "$@" >"$out/stdout" 2>"$out/stderr"
  local got=$?
  [ "$got" -eq "$code" ] || fail "$* ended with $got, not $code: $(cat "$out/stderr")"
  grep -q -- "$pattern" "$out/stderr" || fail "$* did not say \"$pattern\": $(cat "$out/stderr")"
  [ "$(wc -l <"$out/stderr")" -eq 1 ] || fail "$* said more than one line: $(cat "$out/stderr")"
}

# No display at all, and a display that does not exist.
expect 1 'no display.*--headless' -- env -u DISPLAY -u WAYLAND_DISPLAY "$kwplay" --frames 30 "$game"
free=""
for n in $(seq 150 199); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { free=$n; break; }
done
expect 1 "cannot open the display \":$free\".*--headless" -- env -u WAYLAND_DISPLAY DISPLAY=":$free" "$kwplay" --frames 30 "$game"

# A file that is not a game (the demo's fonts archive), a folder without one.
expect 1 'fonts.fnt is not a game file' -- "$kwplay" --headless --frames 30 "$game/fonts.fnt"
expect 1 'no game file (\*.kwf) in' -- "$kwplay" --headless --frames 30 "$out/empty"
# A path that names nothing is a bad argument.
expect 2 'no file or folder' -- "$kwplay" --headless "$out/nothing/here"

# --tell reports where the files go and makes none of them.
timeout 20 "$kwplay" --tell "$game" >"$out/tell.txt" 2>&1 || fail "--tell ended with $?"
grep -q "^user folder: $out/home/Nimbrel/" "$out/tell.txt" || fail "--tell names no user folder: $(cat "$out/tell.txt")"
[ -z "$(ls -A "$out/home")" ] || fail "--tell made $(find "$out/home" -mindepth 1 | head -3)"

[ $failed -eq 0 ] && echo "PASSED: no display, not a game, no game, --tell"
exit $failed
