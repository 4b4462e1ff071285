#!/usr/bin/env bash
# Builds every test with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ and runs them all; any
# finding fails its test and so the run.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/clang_env.sh
kw_clang_configure build-asan "$@"
cmake --build build-asan -j"${KW_JOBS:-2}"
ctest --test-dir build-asan -j"${KW_JOBS:-2}" --output-on-failure
