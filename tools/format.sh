#!/usr/bin/env bash
# Lays out every C++ source of the package by .clang-format, or with
# --check reports the files that do not follow it (exit status 1).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(-i)
if [[ "${1:-}" == "--check" ]]; then
  mode=(--dry-run --Werror)
elif [[ $# -gt 0 ]]; then
  echo "usage: tools/format.sh [--check]" >&2
  exit 2
fi
find runtime defchart doeview standins tests tools bench \( -name '*.cpp' -o -name '*.h' \) -print0 |
  sort -z | xargs -0 clang-format "${mode[@]}"
