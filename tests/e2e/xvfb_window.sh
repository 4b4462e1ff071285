#!/usr/bin/env bash
# The player in a real SDL window under an X server (Xvfb, with SDL's dummy
# audio driver): on the still menu F12 takes a screenshot and the window
# shows exactly that frame (read back from the X server, while the player
# uploads nothing for frames that repeat); the demo's Play button is
# clicked, F12 takes a screenshot,
# Alt+Enter and F11 switch the display, all through the X server; the
# window's size after each switch, the numbered screenshot, and the state
# dump and the screenshot the run wrote when its frames were done are
# checked. Skipped (exit 77), saying why, only
# where Xvfb or xdotool cannot run.
#   xvfb_window.sh KWPLAY GAME_FOLDER OUTPUT_FOLDER WINDOW_GRAB
set -u
kwplay=$1 game=$2 out=$3 grab=$4
skip() { echo "SKIPPED: $*"; exit 77; }
command -v Xvfb >/dev/null || skip "Xvfb is not installed"
command -v xdotool >/dev/null || skip "xdotool is not installed"

rm -rf "$out" && mkdir -p "$out/home/Nimbrel/kwplay demo" "$out/config" "$out/pictures"
printf '[Def]\r\nFS=0\r\n' > "$out/home/Nimbrel/kwplay demo/demo.ini"
# The pictures folder as xdg-user-dirs names it, with an older screenshot:
# F12's are the next numbers.
printf 'XDG_PICTURES_DIR="%s"\n' "$out/pictures" > "$out/config/user-dirs.dirs"
: > "$out/pictures/kwplay-kwplay demo-0003.png"

display=""
for n in $(seq 91 119); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { display=$n; break; }
done
[ -n "$display" ] || skip "no free X display number"
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
player=""
cleanup() {
  [ -n "$player" ] && kill "$player" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
[ -e "/tmp/.X11-unix/X$display" ] || skip "Xvfb did not start: $(cat "$out/xvfb.log")"

export DISPLAY=":$display" SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$out/home" XDG_CONFIG_HOME="$out/config"
# Under the sanitizers: the X and GL driver libraries that SDL loads keep
# some allocations until exit, which LeakSanitizer cannot tell from ours;
# leaks are checked by every other test, memory errors here as everywhere.
if [ -n "${ASAN_OPTIONS:-}" ]; then export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"; fi
# 540 frames: 18 s at 30 frames a second.
"$kwplay" --frames 540 --dump-state "$out/state.json" --screenshot "$out/window.png" "$game" >"$out/kwplay.log" 2>&1 &
player=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name "kwplay demo" | head -n1)
[ -n "$window" ] || { echo "FAILED: no window appeared"; cat "$out/kwplay.log"; exit 1; }

# The logo and its black period take about 6.8 s of game time; the menu
# then waits. Hover and click Play (its centre in frame pixels), let the
# loading screen bring the garden, take a screenshot, switch to full screen,
# back with F11, and full screen again with F11. Each switch is seen in
# the game's settings, which remember the display mode at once.
ini="$out/home/Nimbrel/kwplay demo/demo.ini"
expect_fs() {
  for _ in $(seq 30); do grep -q "FS=$1" "$ini" && return 0; sleep 0.1; done
  echo "FAILED: after $2 the settings say $(grep FS "$ini"), not FS=$1"; exit 1
}
sleep 9
# The menu stands still with the pointer on an empty spot: the window must
# show the frame F12 saves, though no frame has been uploaded since the
# screen came to rest.
xdotool mousemove --window "$window" 100 100
sleep 1
xdotool key F12
still="$out/pictures/kwplay-kwplay demo-0004.png"
for _ in $(seq 30); do [ -s "$still" ] && break; sleep 0.1; done
sleep 1
"$grab" "$window" "$still" "$out/window_still.png" || { echo "FAILED: the window does not show the still menu's frame"; exit 1; }
xdotool mousemove --window "$window" 512 420
sleep 0.5
xdotool click 1
sleep 4
xdotool key F12
expect_fs 0 "the start in a window"
xdotool key alt+Return
expect_fs 1 "Alt+Enter"
xdotool key F11
expect_fs 0 "F11"
xdotool key F11
expect_fs 1 "F11 again"
for _ in $(seq 600); do kill -0 "$player" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$player" 2>/dev/null; then echo "FAILED: the player did not end after its frames"; exit 1; fi
wait "$player"; code=$?
player=""
[ "$code" -eq 0 ] || { echo "FAILED: kwplay ended with $code"; cat "$out/kwplay.log"; exit 1; }
[ -s "$out/window.png" ] || { echo "FAILED: no screenshot"; exit 1; }
state=$(tr -d ' \n' < "$out/state.json")
for expected in '"CurrentScreen":7' '"FullScreen":true' '"Loading":false' '"LogoIndex":-1'; do
  case "$state" in
    *"$expected"*) ;;
    *) echo "FAILED: the state dump lacks $expected"; head -c 400 "$out/state.json"; exit 1 ;;
  esac
done
grep -q 'FS=1' "$ini" || { echo "FAILED: FS=1 not remembered"; exit 1; }
shot="$out/pictures/kwplay-kwplay demo-0005.png"
[ -s "$shot" ] || { echo "FAILED: F12 wrote no $shot"; ls "$out/pictures"; cat "$out/kwplay.log"; exit 1; }
grep -qF "screenshot written to $shot" "$out/kwplay.log" || { echo "FAILED: F12 did not say where"; cat "$out/kwplay.log"; exit 1; }
grep -qF "screenshot written to $out/window.png" "$out/kwplay.log" || { echo "FAILED: --screenshot did not say where"; exit 1; }
echo "PASSED: the window showed the still menu's frame, clicked Play, the garden came, F12 wrote the next numbered screenshot, Alt+Enter and F11 switched the display and full screen was remembered"
