#!/usr/bin/env bash
# Builds the sanitizer build and runs every test, then builds the fuzz
# targets and runs each briefly (tools/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset debug >/dev/null
cmake --build --preset debug
ctest --preset debug
tools/fuzz.sh
