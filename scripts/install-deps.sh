#!/usr/bin/env bash
# Installs the Debian packages that building, testing, packaging and
# benchmarking Korvane need. Does nothing when they are all present; safe to run again.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev python3-pandas
  # batch front end
  libcli11-dev
  # zone files, read for clock corrections by zone name and by the time-zone tests
  tzdata
  # window (QCustomPlot's Qt 6 build draws the plot)
  qt6-base-dev qt6-svg-dev libgl-dev fonts-dejavu-core libqcustomplot-dev libqcustomplot2.1-qt6
  # the test that starts the real window on a virtual X server and takes its picture
  xvfb x11-apps x11-utils
  # database walk and its tests
  unixodbc unixodbc-dev libsqliteodbc odbc-mdbtools sqlite3
  # manual pages, desktop entry and the Debian package, and their test
  help2man desktop-file-utils dpkg-dev man-db groff-base
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
