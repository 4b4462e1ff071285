#!/usr/bin/env bash
# Sets up, builds and runs every test: first the plain build and its tests
# (the quickest answer), then the same tests under the sanitizers, then every
# fuzz target for a short while. Any failure or finding ends the run non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
ctest --test-dir build -j2 --output-on-failure
bash scripts/sanitize.sh
bash scripts/fuzz.sh 15
