#!/usr/bin/env bash
# Renders quillora_logo.svg into the page's logo image and the application icons, then checks
# their sizes. The rendered files are committed, so a normal build needs none of these tools.
#
#   frontend/logo/render.sh          render everything, then check it
#   frontend/logo/render.sh --check  only check the files as they are
set -euo pipefail

logo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$logo_dir/../.." && pwd)"
drawing="$logo_dir/quillora_logo.svg"
logo="$root/frontend/quillora_img.png"
# The copy the page draws: it never shows the logo larger than 80 px.
small_logo="$root/frontend/quillora_img_160.png"
icons="$root/icons"
# The page's sand colour: the logo is opaque, so its margin is flattened onto it.
sand='#f7f4ef'

require_packages() {
  local missing=() package
  for package in librsvg2-bin imagemagick icnsutils; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "render.sh: missing Debian packages: ${missing[*]}" >&2
    echo "install them with: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
}

render() {
  local size
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT

  # The logo keeps its near-white margin; -strip drops the time stamps so renders repeat byte for byte.
  rsvg-convert -w 1024 -h 1024 "$drawing" -o "$work/logo.png"
  convert "$work/logo.png" -background "$sand" -alpha remove -alpha off -strip "PNG24:$logo"
  convert "$logo" -resize 160x160 -strip "PNG24:$small_logo"

  # Icons leave the margin out: the desktop draws them on its own background.
  echo '#margin { display: none; }' >"$work/icon.css"
  for size in 16 32 48 128 256 512 1024; do
    rsvg-convert -s "$work/icon.css" -w "$size" -h "$size" "$drawing" -o "$work/$size.png"
  done
  mkdir -p "$icons"
  cp "$work/32.png" "$icons/32x32.png"
  cp "$work/128.png" "$icons/128x128.png"
  cp "$work/256.png" "$icons/128x128@2x.png"
  cp "$work/256.png" "$icons/256x256.png"
  cp "$work/512.png" "$icons/512x512.png"
  convert "$work/16.png" "$work/32.png" "$work/48.png" "$work/256.png" "$icons/icon.ico"
  png2icns "$icons/icon.icns" "$work"/{16,32,128,256,512,1024}.png >/dev/null
}

failures=0

expect() {
  local what="$1" actual="$2" wanted="$3"
  if [ "$actual" != "$wanted" ]; then
    echo "render.sh: $what is '$actual', expected '$wanted'" >&2
    failures=$((failures + 1))
  fi
}

check() {
  expect "$logo size and alpha" "$(identify -format '%wx%h %A' "$logo")" "1024x1024 False"
  expect "$small_logo size and alpha" "$(identify -format '%wx%h %A' "$small_logo")" "160x160 False"
  expect "$icons/32x32.png size" "$(identify -format '%wx%h' "$icons/32x32.png")" "32x32"
  expect "$icons/128x128.png size" "$(identify -format '%wx%h' "$icons/128x128.png")" "128x128"
  expect "$icons/128x128@2x.png size" "$(identify -format '%wx%h' "$icons/128x128@2x.png")" "256x256"
  expect "$icons/256x256.png size" "$(identify -format '%wx%h' "$icons/256x256.png")" "256x256"
  expect "$icons/512x512.png size" "$(identify -format '%wx%h' "$icons/512x512.png")" "512x512"
  expect "$icons/icon.ico sizes" "$(identify -format '%wx%h ' "$icons/icon.ico")" "16x16 32x32 48x48 256x256 "
  expect "$icons/icon.icns sizes" \
    "$(icns2png -l "$icons/icon.icns" | awk '/32-bit icon/ { printf "%s ", $2 }')" \
    "16x16 32x32 128x128 256x256 512x512 1024x1024 "
  if [ "$failures" -gt 0 ]; then
    echo "render.sh: $failures check(s) failed" >&2
    exit 1
  fi
  echo "render.sh: logo and icons have the expected sizes"
}

require_packages
if [ "${1:-}" != "--check" ]; then
  render
fi
check
