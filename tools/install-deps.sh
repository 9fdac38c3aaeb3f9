#!/usr/bin/env bash
# Installs everything needed to build, run and test Zorvix on a fresh Debian 12 machine.
# Safe to run again: packages already present are left as they are.
set -euo pipefail

packages=(
  # compiler and build tools
  g++ cmake ninja-build ccache lld pkg-config python3
  # libraries the engine and the program link or load
  qt6-base-dev libgl-dev zlib1g-dev libfreeimage3
  # the toolkit's own texts (dialogs, standard buttons) in French
  qt6-translations-l10n
  libfontconfig-dev libfreetype-dev
  # fonts shipped with the program
  fonts-liberation fonts-dejavu-core hershey-fonts-data
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev locales binutils
  # the fuzz targets: clang with libFuzzer and the sanitizer runtimes
  clang libclang-rt-14-dev
  # independent tools the tests check against
  python3-qrcode python3-scipy python3-shapely python3-pyshp python3-fonttools python3-ezdxf python3-opencv poppler-utils
  # LibreCAD prints DXF files to PDF (librecad dxf2pdf, under Qt's offscreen platform): a second reader of
  # the written files, which draws linetypes by their names
  librecad
  libimage-exiftool-perl xvfb tidy libxml2-utils
  # fc-list and fc-match: the font selection tests compare the font list with them
  fontconfig
  python3-pil
  # plots and Illustrator files for the import plug-ins' tests: hp2xx renders plots, pstoedit writes
  # Illustrator files, ghostscript renders them
  hp2xx pstoedit ghostscript
  # contour lines of triangulated surfaces, compared with matplotlib's tricontour
  python3-matplotlib
  # barcode readers and reference encoders
  zbar-tools dmtx-utils zint qrencode python3-zxing-cpp zxing-cpp-tools
  # word lists that tell English words from French ones in the program's windows
  wamerican wfrench
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The number formatting tests run under a French locale, whose decimal separator is a comma.
if ! locale -a 2>/dev/null | grep -qi '^fr_FR\.utf-\?8$'; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd localedef -i fr_FR -f UTF-8 fr_FR.UTF-8
fi
