#!/usr/bin/env bash
# Sets up what building and playing need, builds the player and the demo
# game, and plays it: in a window when there is a display, otherwise
# headless for a few seconds with a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh play
KW_TARGETS="kwplay demo_game" bash scripts/build.sh
if [ -x build/kwplay ] && build/kwplay --help >/dev/null 2>&1 && [ -d build/games/demo ]; then
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    # In a window, unless the arguments choose the display themselves.
    case " $* " in
      *" --fullscreen "* | *" --window "* | *" --headless "*) exec build/kwplay build/games/demo "$@" ;;
      *) exec build/kwplay --window build/games/demo "$@" ;;
    esac
  else
    # Without a display the demo plays itself through from its input file
    # (the logo, the menu, the loading screen, the three gems) and leaves
    # its last frame in build/demo.png.
    if [ $# -eq 0 ]; then set -- --input games/demo/play_through.txt; fi
    exec build/kwplay --headless --frames 400 --screenshot build/demo.png build/games/demo "$@"
  fi
fi
exec build/kwplay --version
