#!/bin/bash
# Installs the Debian packages that ETABLI needs to build, test and run,
# only those that are missing (apt-get is not called when all are present).
set -euo pipefail

packages=(
  build-essential cmake libgtest-dev libbenchmark-dev   # build, tests, benchmarks
  qt6-base-dev qt6-translations-l10n                    # desktop program, French dialogs
  fonts-liberation2 fonts-dejavu-core                   # fonts of the windows
  srecord                                               # srec_info checks the S19 files
  poppler-utils                                         # pdftotext, pdftoppm read the printed PDF files
  xvfb xauth                                            # window tests without a screen
  openbox xdotool x11-utils                             # desktop and package tests: a window manager, the windows and their class
  clang libclang-rt-14-dev llvm                         # fuzz harnesses: libFuzzer, stack traces
  nlohmann-json3-dev                                    # JSON output of etabli-cli
  python3                                               # batch's CSV and JSON read back by csv and json
  strace                                                # saves killed at each write, by fault injection
  dpkg-dev file                                         # cpack -G DEB: dpkg-shlibdeps finds the dependencies
  desktop-file-utils appstream libxml2-utils groff-base # package test: menu entry, metadata, MIME type, manual pages
  lintian                                               # package test: Debian's checks
  emscripten nodejs chromium                            # browser edition: WebAssembly build, its tests in Node and Chromium
)
# npm installs the page's bundler and test driver; a Node.js from elsewhere
# brings its own (and Debian's npm would not install beside it).
command -v npm >/dev/null || packages+=(npm)

missing=()
for package in "${packages[@]}"; do
  dpkg -s "$package" 2>/dev/null | grep -q '^Status: install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "Missing packages and neither root nor sudo: install ${missing[*]} first." >&2
  exit 1
fi
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
