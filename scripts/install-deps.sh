#!/usr/bin/env bash
# Installs every Debian package the suite needs to build, test and run.
# As root it installs them; as any other user it prints the one line to run.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git ccache
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6opengl6-dev
  qt6-multimedia-dev libqt6multimedia6 qml6-module-qtmultimedia
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  qt6-webengine-dev qt6-webengine-dev-tools
  qt6-serialport-dev qt6-charts-dev
  qt6-l10n-tools qt6-tools-dev
  libsqlite3-dev sqlite3
  libreadstat-dev libfreexl-dev python3-xlwt pspp
  libsdl2-dev libasound2-dev
  xvfb xauth
  clang-14 libclang-rt-14-dev clang-format-14
  pulseaudio pulseaudio-utils socat libpulse-dev
  libxcb-damage0-dev libxcb-xtest0-dev libxcb-sync-dev
  poppler-utils
  libreoffice-writer qt6-pdf-dev libreoffice-calc python3-uno
  dbus xdotool
  gstreamer1.0-tools gstreamer1.0-plugins-bad gstreamer1.0-libav gstreamer1.0-pulseaudio
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [[ "$(id -u)" -ne 0 ]]; then
  ((${#missing[@]} == 0)) && exit 0
  echo "Some packages are missing; run as root:"
  echo "  apt-get update && apt-get install -y ${PACKAGES[*]}"
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if ((${#missing[@]})); then
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
