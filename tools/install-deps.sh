#!/usr/bin/env bash
# Installs the Debian packages of the named sets, only those missing (apt-get, as root or with
# sudo). The sets:
#   build  building the game, `make install` and `make package` (the .deb)
#   test   the test suite, the package checks, `make deb` and `make bench`
#   web    the web build and its browser tests
#   fuzz   the libFuzzer targets
#   windows  the Windows build (`make windows`) and its tests under wine
#   install-deps.sh SET...     (--list SET... prints the packages instead)
set -eu
set_build=(
  build-essential cmake pkg-config git dpkg-dev file
  libsdl2-dev libpng-dev nlohmann-json3-dev hershey-fonts-data
)
set_test=(
  googletest libgtest-dev libbenchmark-dev clang-format
  xvfb xauth xdotool openbox libx11-dev libxfixes-dev locales
  lintian desktop-file-utils appstream man-db fakeroot debhelper devscripts faketime
)
# The web build, and its tests in three browser engines (Chromium, Firefox ESR, WebKitGTK's
# MiniBrowser through its WebDriver, under Xvfb); terser shrinks the page's scripts, unzip reads
# the bundle for hosting.
set_web=(emscripten terser chromium firefox-esr webkit2gtk-driver xvfb unzip)
set_fuzz=(clang-14 libclang-rt-14-dev)
# The Windows build and its tests: mingw-w64's posix flavour (std::thread), wine, and dpkg-source
# for the libraries' source packages.
set_windows=(g++-mingw-w64-x86-64-posix wine wine64 dpkg-dev nsis zip)

list=false
if [ "${1:-}" = --list ]; then
  list=true
  shift
fi
packages=()
for set in "$@"; do
  case $set in
    build) packages+=("${set_build[@]}") ;;
    test) packages+=("${set_test[@]}") ;;
    # Node.js and npm run the web build's tests: Debian's, unless the machine has its own already.
    web)
      packages+=("${set_web[@]}")
      command -v node >/dev/null || packages+=(nodejs)
      command -v npm >/dev/null || packages+=(npm)
      ;;
    fuzz) packages+=("${set_fuzz[@]}") ;;
    windows) packages+=("${set_windows[@]}") ;;
    *)
      echo "install-deps.sh: no set '$set' (build, test, web, fuzz, windows)" >&2
      exit 2
      ;;
  esac
done
if $list; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi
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
