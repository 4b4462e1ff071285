#!/usr/bin/env bash
# Configures and builds kwplay into build/ (two jobs, as on the CI machine):
# everything, or only the targets KW_TARGETS names (space-separated).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
targets=()
for t in ${KW_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build build -j"${KW_JOBS:-2}" "${targets[@]}"
