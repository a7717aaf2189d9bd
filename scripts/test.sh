#!/usr/bin/env bash
# Builds the Debug test build with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHOST_SANITIZE=ON -DHOST_BUILD_TESTS=ON
cmake --build build/test -j "$jobs"
ctest --test-dir build/test -j "$jobs" --output-on-failure --timeout 300
