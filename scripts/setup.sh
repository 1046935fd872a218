#!/usr/bin/env bash
# Installs every Debian package the build, the application and the tests need.
# Idempotent: when all packages are present it only checks and returns.
set -euo pipefail

PACKAGES=(
  # toolchain
  g++ cmake ninja-build clang-format
  # compiled objects kept between builds and clones (scripts/ccache-env.sh)
  ccache
  # Win32 from Wine: runtime, winegcc/wineg++/wrc, headers, Wine's own fonts
  wine64 wine64-tools libwine-dev fonts-wine
  # headless display for windows under test, and the start script's screenshot
  # of a run without a display
  xvfb xauth imagemagick
  # what opens the user guides: Wine's shell hands a PDF to winebrowser, which
  # hands it to the desktop's opener, xdg-open, which starts a PDF viewer (xpdf,
  # small, over the poppler below)
  xdg-utils xpdf
  # native libraries the system calls
  zlib1g-dev libjpeg-dev libgsm1-dev libtinyxml-dev libpodofo-dev nettle-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # reference decoder and reader of audio files for the recording tests
  sox
  # real archivers the ZIP tests check our archives with and read archives of:
  # Info-ZIP zip/unzip/zipinfo, 7-Zip, bsdtar, Python's zipfile
  zip unzip p7zip-full libarchive-tools python3
  # readers the ISO tests check our images with (isoinfo, osirrox, pycdlib; 7-Zip
  # and bsdtar above) and the image writers the ISO benchmark runs beside ours
  genisoimage xorriso python3-pycdlib
  # the chart library's drawing and fonts, and the fonts the PDF export embeds
  libcairo2-dev libfreetype-dev libfontconfig-dev fonts-liberation2
  # readers the report tests check our exports with: poppler and qpdf for PDF,
  # tidy for HTML, LibreOffice for RTF and XLS (and Calc beside our exports in
  # the report benchmark)
  poppler-utils qpdf tidy libreoffice-calc-nogui libreoffice-writer-nogui
  # a real printer for the report window's printing tests: a CUPS server of the
  # test run's own (scripts/cups-pdf.sh) with a CUPS-PDF queue, which Wine's
  # printing reaches through libcups
  cups printer-driver-cups-pdf libcups2
  # the Windows build: mingw-w64 with its zlib, and what scripts/windows-deps.sh
  # cross-builds the other libraries from Debian's source packages with
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev mingw-w64-tools
  # llvm-cvtres, which turns the compiled resources into the Windows program's object
  llvm
  dpkg-dev make m4 meson pkg-config xz-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
