#!/usr/bin/env bash
# Builds the Debian package quillora_<version>_<arch>.deb from a Release build folder:
#   scripts/package.sh [--build DIR] [--out DIR] [--no-build]
# --build  the build folder (default build/; configured as a Release build when it is not yet)
# --out    where the package goes (default <build folder>/package)
# --no-build  packages what the build folder holds, without building it first
# The files come from `cmake --install --strip` with the prefix /usr; the dependencies are the
# ones dpkg-shlibdeps computes for the shell and the data server. Prints the package's path.
set -euo pipefail
umask 022

source_folder="$(cd "$(dirname "$0")/.." && pwd)"
build="$source_folder/build"
out=""
do_build=1
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --build=*) build="${1#--build=}"; shift ;;
    --out) out="$2"; shift 2 ;;
    --out=*) out="${1#--out=}"; shift ;;
    --no-build) do_build=0; shift ;;
    -h|--help) sed -n '2,8s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "package.sh: unknown argument '$1'" >&2; exit 2 ;;
  esac
done
build="$(mkdir -p "$build" && cd "$build" && pwd)"
out="${out:-$build/package}"

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$source_folder" -B "$build" -DCMAKE_BUILD_TYPE=Release
fi
build_type="$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")"
if [ "$build_type" != "Release" ]; then
  echo "package.sh: $build is a '$build_type' build; the package is made from a Release build" >&2
  exit 1
fi
if [ "$do_build" = 1 ]; then
  cmake --build "$build" -j "$(nproc)"
fi

# QUILLORA_VERSION, QUILLORA_RELEASE_DATE: the project's, written by CMake.
if [ ! -f "$build/packaging/release" ]; then
  echo "package.sh: $build/packaging/release is missing; configure or build $build again" >&2
  exit 1
fi
# shellcheck source=/dev/null
. "$build/packaging/release"
architecture="$(dpkg --print-architecture)"
packaging="$source_folder/packaging"
maintainer="$(sed -n 's/^Maintainer: //p' "$packaging/control.in")"
# Every date in the package is the release's, so the same sources make the same package.
export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(date -u -d "$QUILLORA_RELEASE_DATE" +%s)}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The package's tree, where dpkg-shlibdeps expects it: debian/<package> beside debian/control.
root="$work/debian/quillora"
if ! DESTDIR="$root" cmake --install "$build" --prefix /usr --strip > "$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  exit 1
fi

for file in usr/bin/quillora usr/lib/quillora/frontend/quillora-server \
            usr/lib/quillora/frontend/index.html; do
  if [ ! -f "$root/$file" ]; then
    echo "package.sh: the install left out /$file" >&2
    exit 1
  fi
done

# `--strip` took the symbols; the sections no program reads at run time go too, as dh_strip does.
while IFS= read -r -d '' file; do
  if [ "$(head -c 4 "$file" | od -An -tx1 | tr -d ' \n')" = 7f454c46 ]; then
    strip --remove-section=.comment --remove-section=.note "$file"
  fi
done < <(find "$root" -type f -print0)

# Debian's places: a gzipped manual page, the copyright file and the changelog (a native
# package's: changelog.gz).
doc="$root/usr/share/doc/quillora"
mkdir -p "$doc"
gzip -9n "$root/usr/share/man/man1/quillora.1"
install -m 0644 "$packaging/copyright" "$doc/copyright"
sed -e "s|@VERSION@|$QUILLORA_VERSION|g" -e "s|@MAINTAINER@|$maintainer|g" \
    -e "s|@DATE@|$(date -u -R -d "@$SOURCE_DATE_EPOCH")|g" \
    "$packaging/changelog.in" | gzip -9n > "$doc/changelog.gz"

# Owner-writable, world-readable; executables (and folders) world-executable.
find "$root" -type d -exec chmod 0755 {} +
find "$root" -type f -exec chmod u+rw,go+r,go-w {} +

# The dependencies of the two programs, as dpkg-shlibdeps computes them; it reads the
# package's name from a debian/control of its own, and finds the package's tree by its DEBIAN.
mkdir -p "$root/DEBIAN"
printf 'Source: quillora\n\nPackage: quillora\nArchitecture: any\n' > "$work/debian/control"
depends="$(cd "$work" &&
           dpkg-shlibdeps -O debian/quillora/usr/bin/quillora \
             debian/quillora/usr/lib/quillora/frontend/quillora-server |
           sed -n 's/^shlibs:Depends=//p')"
if [ -z "$depends" ]; then
  echo "package.sh: dpkg-shlibdeps found no dependencies" >&2
  exit 1
fi

(cd "$root" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) \
  > "$root/DEBIAN/md5sums"
installed_size="$(du -s -k --apparent-size --exclude=DEBIAN "$root" | cut -f1)"
sed -e "s|@VERSION@|$QUILLORA_VERSION|" -e "s|@ARCHITECTURE@|$architecture|" \
    -e "s|@INSTALLED_SIZE@|$installed_size|" -e "s|@DEPENDS@|$depends|" \
    "$packaging/control.in" > "$root/DEBIAN/control"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

# Every file dated by the release, the icons from the checkout too.
find "$root" -exec touch --no-dereference -d "@$SOURCE_DATE_EPOCH" {} +

mkdir -p "$out"
package="$(cd "$out" && pwd)/quillora_${QUILLORA_VERSION}_${architecture}.deb"
dpkg-deb --root-owner-group -Zxz --build "$root" "$package" > /dev/null
echo "$package"
