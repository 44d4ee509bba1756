#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, skipping those already there.
set -euo pipefail

packages=(
  build-essential
  cmake
  ninja-build
  # A compiler cache for both C++ builds (the release build and the sanitized one).
  ccache
  libboost1.81-dev
  libboost-program-options1.81-dev
  nlohmann-json3-dev
  libcurl4-openssl-dev
  # The journal's zip export.
  libzip-dev
  libgtest-dev
  # The data server's fuzz targets: clang with libFuzzer and the sanitizers' runtimes.
  clang
  libclang-rt-14-dev
  # The desktop shell, and its end-to-end tests on a virtual display.
  libgtk-3-dev
  libwebkit2gtk-4.1-dev
  # The readiness probe's request (WebKitGTK's own HTTP library).
  libsoup-3.0-dev
  libspdlog-dev
  libxtst-dev
  xvfb
  xauth
  # A session bus of its own for the shell's single-instance test.
  dbus-daemon
  # The Debian package (scripts/package.sh) and its test: dpkg-shlibdeps, the desktop entry's
  # and the metainfo's validators, lintian, and man for the manual page's check.
  dpkg-dev
  desktop-file-utils
  appstream
  lintian
  man-db
  # Two synchronised journals in the end-to-end test of using one journal on two computers.
  syncthing
)

# The page: Chromium and an emoji font for its end-to-end tests; Node.js and npm unless some
# install of them is already on the path (a second one from Debian would clash with it).
packages+=(chromium fonts-noto-color-emoji)
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_prefix=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo_prefix=(sudo)
  fi
  "${sudo_prefix[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_prefix[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
