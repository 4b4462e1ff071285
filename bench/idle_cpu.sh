#!/usr/bin/env bash
# The CPU a still screen costs: the demo waits on its menu in a real SDL
# window under Xvfb (software OpenGL, SDL's dummy audio); the player's user
# and system time over a stretch of seconds, as a share of one core.
# Prints each run's figure and the median.
#   bench/idle_cpu.sh KWPLAY GAME_FOLDER [RUNS [SECONDS]]
set -u
kwplay=$1 game=$2 runs=${3:-5} seconds=${4:-10}
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 1; }
tick=$(getconf CLK_TCK)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
figures=()
for _ in $(seq "$runs"); do
  display=""
  for n in $(seq 120 149); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { display=$n; break; }
  done
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
  DISPLAY=":$display" SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$home" "$kwplay" --window "$game" >/dev/null 2>&1 &
  player=$!
  # The logo and its black period take about 6.8 s; the menu then waits.
  sleep 12
  before=$(cpu "$player")
  sleep "$seconds"
  after=$(cpu "$player")
  kill "$player" "$xvfb" 2>/dev/null
  wait "$player" "$xvfb" 2>/dev/null
  figure=$(awk -v t="$((after - before))" -v hz="$tick" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * t / hz / s }')
  echo "run: $figure % of a core"
  figures+=("$figure")
done
printf '%s\n' "${figures[@]}" | sort -n | awk '{ v[NR] = $1 } END { printf "median: %s %% of a core\n", v[int((NR + 1) / 2)] }'
