#!/usr/bin/env bash
# Installs the Debian packages that building and testing porssipeli need, only when some are missing.
set -eu
packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libpng-dev nlohmann-json3-dev libcli11-dev hershey-fonts-data
  googletest libgtest-dev libbenchmark-dev clang-format
  xvfb xdotool libx11-dev libxfixes-dev locales
  lintian desktop-file-utils appstream man-db fakeroot dpkg-dev file
  emscripten chromium
  clang-14 libclang-rt-14-dev
  g++-mingw-w64-x86-64-posix wine wine64
)
# Node.js and npm run the web build's tests: Debian's, unless the machine has its own already.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
