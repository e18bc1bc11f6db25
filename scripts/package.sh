#!/usr/bin/env bash
# Builds the optimised suite and its Debian package in build/:
#   build/korvel_<version>_<arch>.deb   (install with: sudo apt install ./build/korvel_*.deb)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh release
cd build
cpack -G DEB
ls -l "$PWD"/korvel_*.deb
