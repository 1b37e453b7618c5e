#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Calls apt-get only when something is missing, so a second run installs nothing.
set -euo pipefail

# With the argument "fuzz": what `make fuzz` needs instead (clang and its
# libFuzzer runtime; no Qt).
# With "libreoffice": what `make test-libreoffice` needs besides (the office
# with Writer, whose Basic runs the generated code, and its Python bridge).
if [[ "${1:-}" == fuzz ]]; then
  packages=(cmake ninja-build clang libclang-rt-dev nlohmann-json3-dev)
elif [[ "${1:-}" == libreoffice ]]; then
  packages=(libreoffice-core libreoffice-writer python3-uno)
else
  packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-svg-dev libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libx11-dev libxdo-dev featherpad vim neovim
    xvfb xauth x11-utils openbox
    dbus-daemon at-spi2-core python3-pyatspi gir1.2-atspi-2.0 xdotool
    fonts-liberation2 fontconfig
    bash-completion groff-base
    appstream desktop-file-utils dpkg-dev
    nlohmann-json3-dev
  )
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing missing packages: ${missing[*]}"
  if [[ $(id -u) -ne 0 ]]; then SUDO=sudo; else SUDO=; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
