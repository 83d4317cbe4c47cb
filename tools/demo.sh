#!/usr/bin/env bash
# Builds the package and starts its main selection program on a copy of the demo data.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"; cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release
work="${QC_DEMO_DIR:-$HOME/qc-demo}"
if [ ! -f "$work/SP.DAT" ]; then
  mkdir -p "$work"
  cp -r demo/. "$work/"
fi
# A demo directory made before the experiments came gets them now.
if ! compgen -G "$work/*.[Ee][Xx][Pp]" >/dev/null; then
  cp demo/*.EXP "$work/"
fi
[ -f "$work/EXPT.CNF" ] || cp demo/EXPT.CNF "$work/"
cd "$work"
exec "$root/build/package/PKGMENU"
