#!/usr/bin/env bash
# Installs every Debian package Tarvolin needs to build, run and test.
# Idempotent; run as root (or with sudo available) on Debian 12.
set -euo pipefail

PACKAGES=(
  # build
  cmake g++ pkgconf ninja-build
  qt6-base-dev qt6-pdf-dev qt6-tools-dev-tools
  libzip-dev zipcmp zipmerge ziptool
  libgmime-3.0-dev libpff-dev libolecf-dev libbfio-dev libxml2-dev libxlsxwriter-dev
  # run
  poppler-utils
  # tests, screenshots and benchmarks
  xvfb xauth imagemagick xdotool qpdf ripgrep hyperfine python3
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
