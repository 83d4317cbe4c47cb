#!/usr/bin/env bash
# Builds the release package (which the end-to-end and package tests run),
# the benchmarks (so that they keep building; they are run by hand) and the
# sanitizer build, runs every test, then builds the fuzz targets and runs
# each briefly (tools/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release
cmake --build --preset benchmarks
cmake --preset debug >/dev/null
cmake --build --preset debug
ctest --preset debug
tools/fuzz.sh
