#!/usr/bin/env bash
# Installs every Debian package that the build, the programs and the tests need.
# Safe to run again: it only installs what is missing.
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config
  libncurses-dev ncurses-term libpng-dev libfreetype-dev fonts-pc libboost-dev libcairo2-dev fonts-dejavu-core libchafa-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev nlohmann-json3-dev
  tmux poppler-utils libsixel-bin
  xterm xvfb libx11-dev libxtst-dev
  clang libclang-rt-14-dev llvm-14 clang-format
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
