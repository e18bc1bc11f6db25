#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing.
set -euo pipefail

# libchafa-dev needs libglib2.0-dev for its pkg-config file, and does not
# bring it along. strace kills the saves in the kill test; clang (with its
# libFuzzer in libclang-rt-14-dev) builds the fuzz targets; groff-base checks
# the manual pages, dpkg-dev gives the Debian package its dependencies
# (dpkg-shlibdeps). chromium, chromium-driver and python3-selenium run the
# figure page's tests in a headless browser.
packages=(g++ cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev
          pkg-config libpng-dev libchafa-dev libglib2.0-dev libexpat1-dev
          strace clang libclang-rt-14-dev groff-base dpkg-dev
          libcairo2-dev libpango1.0-dev fonts-dejavu-core poppler-utils
          chromium chromium-driver python3-selenium)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
