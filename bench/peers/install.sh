#!/usr/bin/env bash
# Installs the peer programs that bench/peers_bench.cpp runs beside ours:
# base R (Rscript, with its own png() device) and Debian's Python 3 with
# statsmodels. Only the peer benchmarks need them; the build and the tests
# do not. Safe to run again: it only installs what is missing.
set -euo pipefail
packages=(r-base-core python3-statsmodels)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "peers already installed: ${packages[*]}"
  exit 0
fi
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
