#!/usr/bin/env bash
# Cross-builds, with mingw-w64, the libraries the Windows x64 program and its unit
# tests link, from Debian's own source packages, as static libraries into a prefix
# outside the clone. The prefix is kept and reused until these scripts (this one and
# scripts/windows-deps/), the tree's native/unistr, a source package version, the
# compiler or Debian's mingw-w64 zlib changes. This script finds the sources and
# the prefix; scripts/windows-deps/Makefile orders the libraries' builds, each
# one step of scripts/windows-deps/library.sh, and runs them with make -j.
#
# Prints the prefix on its last stdout line; everything else goes to stderr.
#   ZM_WIN64_DEPS   cache root (default ${XDG_CACHE_HOME:-$HOME/.cache}/zelmoxel/win64-deps)
#   ZM_JOBS         steps side by side, and each step's jobs (default: one a core)
#
# The prefix has Debian's Linux layout (include/gsm.h, include/nettle/, include/cairo/,
# include/freetype2/, lib/lib<name>.a, lib/pkgconfig/), so that include lines work
# unchanged, plus versions.txt and zm-deps.cmake: the definitions and the Windows
# system libraries a consumer of these static libraries needs.
set -euo pipefail

HOST=x86_64-w64-mingw32
CC=$HOST-gcc-posix
CXX=$HOST-g++-posix
AR=$HOST-ar
RANLIB=$HOST-ranlib
SOURCE_PACKAGES=(libgsm tinyxml nettle libjpeg-turbo libpng1.6 freetype pixman cairo libpodofo googletest)
# What the build itself needs. Debian ships only zlib ready-built for mingw-w64.
BUILD_PACKAGES=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev mingw-w64-tools
  gcc dpkg-dev make m4 cmake meson ninja-build pkg-config xz-utils)
SRC_LIST=/etc/apt/sources.list.d/zelmoxel-src.sources
ROOT=${ZM_WIN64_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/zelmoxel/win64-deps}
JOBS=${ZM_JOBS:-$(nproc)}
SELF=$(readlink -f "${BASH_SOURCE[0]}")
TREE=$(cd "$(dirname "$SELF")/.." && pwd)
# What the prefix is built by, besides the source packages and the compiler.
RECIPE=("$SELF" "$TREE"/scripts/windows-deps/{Makefile,library.sh} "$TREE"/native/unistr/unistr.{h,cpp})
# Prefixes nobody has used for this long are removed after a build.
KEEP_DAYS=14

exec 3>&1 1>&2

log() { echo "windows-deps: $*"; }
die() {
  log "$*"
  exit 1
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_build_packages() {
  local installed missing=() p
  installed=$(dpkg-query -W -f='${Package}\t${Status}\n' "${BUILD_PACKAGES[@]}" 2>/dev/null |
    awk -F '\t' '$2 == "install ok installed" { print $1 }' || true)
  for p in "${BUILD_PACKAGES[@]}"; do
    grep -qxF "$p" <<<"$installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  log "installing ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# A deb-src stanza for every enabled deb entry of the machine, so that apt-get source
# finds the very versions (security and point-release updates included) that the
# machine's own binary packages come from.
deb_src_stanzas() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    if [ ! -e "$f" ] || [ "$f" = "$SRC_LIST" ]; then continue; fi
    awk 'BEGIN { RS = ""; FS = "\n" }
      {
        types = ""; rest = ""
        for (i = 1; i <= NF; i++) {
          if ($i ~ /^#/) continue
          if ($i ~ /^Types:/) { types = $i; continue }
          rest = rest $i "\n"
        }
        if (types ~ /[ \t:]deb([ \t]|$)/ && types !~ /deb-src/ && rest !~ /(^|\n)Enabled: *no/)
          printf "Types: deb-src\n%s\n", rest
      }' "$f"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] || continue
    awk '$1 == "deb" {
        line = $0; sub(/^deb[ \t]+/, "", line); opts = ""
        if (line ~ /^\[/) { opts = substr(line, 2, index(line, "]") - 2); line = substr(line, index(line, "]") + 1) }
        n = split(line, f, " ")
        printf "Types: deb-src\nURIs: %s\nSuites: %s\n", f[1], f[2]
        if (n > 2) { printf "Components:"; for (i = 3; i <= n; i++) printf " %s", f[i]; print "" }
        if (match(opts, /signed-by=[^ ]+/)) printf "Signed-By: %s\n", substr(opts, RSTART + 10, RLENGTH - 10)
        print ""
      }' "$f"
  done
}

ensure_deb_src() {
  local want
  want="# Source packages for Zel Moxel's scripts/windows-deps.sh
$(deb_src_stanzas)"
  if [ -f "$SRC_LIST" ] && [ "$(cat "$SRC_LIST")" = "$want" ]; then
    return
  fi
  log "adding $SRC_LIST"
  printf '%s\n' "$want" | as_root tee "$SRC_LIST" >/dev/null
  as_root apt-get update -qq
}

# Per source package: the .dsc apt-get source would fetch now (it names the exact
# version) and the upstream tarball.
declare -A DSC ORIG VERSION
URIS=""
read_source_index() {
  local pkg file
  # Package lists without sources (a deb-src entry added by hand, lists cleaned) are
  # brought up to date once.
  if ! URIS=$(apt-get source --print-uris -qq "${SOURCE_PACKAGES[@]}" 2>/dev/null); then
    as_root apt-get update -qq
    URIS=$(apt-get source --print-uris -qq "${SOURCE_PACKAGES[@]}")
  fi
  while read -r _ file _; do
    pkg=${file%%_*}
    case $file in
    *.dsc) DSC[$pkg]=$file ;;
    *.orig.tar.*.asc) ;;
    *.orig.tar.*) ORIG[$pkg]=$file ;;
    esac
  done <<<"$URIS"
  for pkg in "${SOURCE_PACKAGES[@]}"; do
    if [ -z "${DSC[$pkg]:-}" ] || [ -z "${ORIG[$pkg]:-}" ]; then die "apt-get source does not know $pkg"; fi
  done
}

# The versions as Debian writes them (with epoch), for the manifest.
read_versions() {
  local pkg
  for pkg in "${SOURCE_PACKAGES[@]}"; do
    VERSION[$pkg]=$(apt-cache showsrc --only-source "$pkg" |
      awk -v dsc=" ${DSC[$pkg]}" '/^Version:/ { v = $2 } index($0, dsc) { print v; exit }')
  done
}

prefix_key() {
  {
    cat "${RECIPE[@]}"
    printf '%s\n' "${DSC[@]}" | sort
    dpkg-query -W -f='${Version}\n' libz-mingw-w64-dev
    $CXX --version | head -n 1
  } | sha256sum | cut -c1-12
}

write_toolchain() {
  cat >"$WORK/toolchain.cmake" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $CC)
set(CMAKE_CXX_COMPILER $CXX)
set(CMAKE_RC_COMPILER $HOST-windres)
set(CMAKE_FIND_ROOT_PATH "$STAGE")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
  cat >"$WORK/cross.ini" <<EOF
[binaries]
c = '$CC'
cpp = '$CXX'
ar = '$AR'
strip = '$HOST-strip'
windres = '$HOST-windres'
pkg-config = 'pkg-config'

[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
EOF
}

# ---------------------------------------------------------------------------
# The prefix

write_manifest() {
  {
    cat "$WORK/versions"
    echo "libz-mingw-w64-dev = $(dpkg-query -W -f='${Version}' libz-mingw-w64-dev)"
    echo "g++-mingw-w64-x86-64-posix = $(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)"
    sed 's/^/# /' "$WORK"/notes/*
  } >"$STAGE/versions.txt"
}

write_cmake_settings() {
  cat >"$STAGE/zm-deps.cmake" <<'EOF'
# Written by scripts/windows-deps.sh: what a consumer of these static libraries needs.
set(ZM_DEPS_PREFIX "${CMAKE_CURRENT_LIST_DIR}")

# Every consumer compiles with these. TinyXML was built with its STL interface, and
# its classes change layout without it. Cairo's headers must not expect a DLL.
# PoDoFo 0.9.8 needs none: it links statically unless USING_SHARED_PODOFO is defined.
# zmunistr is the tree's native/unistr, PoDoFo's stand-in for libunistring.
# GoogleTest's own target (find_package(GTest), lib/cmake/GTest) carries
# GTEST_HAS_PTHREAD=0: on Windows it uses Windows threads.
set(ZM_DEPS_DEFINITIONS TIXML_USE_STL CAIRO_WIN32_STATIC_BUILD)

# Each library with what it needs after it on a static link line: the other
# libraries of this prefix, then Windows system libraries.
set(ZM_DEPS_LIBS_gsm gsm)
set(ZM_DEPS_LIBS_tinyxml tinyxml)
set(ZM_DEPS_LIBS_nettle nettle)
set(ZM_DEPS_LIBS_z z)
set(ZM_DEPS_LIBS_jpeg jpeg)
set(ZM_DEPS_LIBS_png png16 z)
set(ZM_DEPS_LIBS_freetype freetype png16 z)
set(ZM_DEPS_LIBS_pixman pixman-1)
set(ZM_DEPS_LIBS_cairo cairo pixman-1 freetype png16 z gdi32 msimg32)
set(ZM_DEPS_LIBS_podofo podofo zmunistr freetype png16 jpeg z gdi32 ws2_32)
set(ZM_DEPS_LIBS_gtest gtest)
set(ZM_DEPS_LIBS_gtest_main gtest_main gtest)
EOF
}

# Autotools and CMake wrote the build-time folder into .pc and .cmake files; they
# must name the prefix's final place.
relocate() {
  local files
  files=$(grep -rlI --fixed-strings "$STAGE" "$STAGE" || true)
  if [ -n "$files" ]; then
    printf '%s\n' "$files" | xargs -d '\n' sed -i "s|$STAGE|$PREFIX|g"
  fi
}

# A static library's object that marks a function dllexport carries a linker
# directive to export it, and every program that links the object exports it.
check_no_exports() {
  local library exporting=()
  for library in "$STAGE"/lib/*.a; do
    if strings -a "$library" | grep -q -- '-export:'; then exporting+=("${library##*/}"); fi
  done
  [ ${#exporting[@]} -eq 0 ] || die "libraries whose objects export functions: ${exporting[*]}"
}

build_prefix() {
  local start=$SECONDS pkg
  rm -rf "$ROOT"/.work-*
  mkdir -p "$WORK/logs" "$WORK/notes" "$WORK/src" "$WORK/build" "$STAGE/include" "$STAGE/lib/pkgconfig"
  read_versions
  printf '%s\n' "$URIS" >"$WORK/uris"
  for pkg in "${SOURCE_PACKAGES[@]}"; do
    echo "$pkg = ${VERSION[$pkg]}"
  done >"$WORK/versions"
  write_toolchain
  # Source paths in assertion messages name the package, not this passing folder.
  # The headers leave out what they mark as newer than Windows 7, the oldest system
  # the program runs on, so that no library calls it.
  OPT="-O2 -ffile-prefix-map=$WORK/src/= -D_WIN32_WINNT=0x0601 -DWINVER=0x0601"
  STAMP=$(date +%s)
  export HOST CC CXX AR RANLIB OPT JOBS ROOT WORK STAGE STAMP TREE
  export PKG_CONFIG=pkg-config PKG_CONFIG_LIBDIR=$STAGE/lib/pkgconfig
  unset PKG_CONFIG_PATH PKG_CONFIG_SYSROOT_DIR
  make -C "$WORK" -f "$TREE/scripts/windows-deps/Makefile" -j"$JOBS" --no-print-directory \
    PACKAGES="${SOURCE_PACKAGES[*]}" || die "stopped; the steps' logs are in $WORK/logs"

  rm -rf "${STAGE:?}/share" "${STAGE:?}/bin"
  find "$STAGE/lib" -name '*.la' -delete
  # Debian keeps debug information apart too; it would also hold build paths.
  find "$STAGE/lib" -maxdepth 1 -type f -name '*.a' -exec "$HOST-strip" --strip-debug {} +
  check_no_exports
  write_manifest
  write_cmake_settings
  relocate
  mv "$STAGE" "$PREFIX"
  rm -rf "$WORK"
  log "built $PREFIX in $((SECONDS - start)) s"
}

forget_old() {
  local keep
  keep=$(awk '{ print $2 }' <<<"$URIS")
  find "$ROOT" -mindepth 1 -maxdepth 1 -type d -regex '.*/[0-9a-f]\{12\}' -mtime +"$KEEP_DAYS" \
    -exec rm -rf {} +
  local f
  for f in "$ROOT"/downloads/*; do
    [ -e "$f" ] || continue
    grep -qxF "${f##*/}" <<<"$keep" || rm -f "$f"
  done
}

main() {
  install_build_packages
  ensure_deb_src
  read_source_index
  KEY=$(prefix_key)
  PREFIX=$ROOT/$KEY
  if [ ! -d "$PREFIX" ]; then
    mkdir -p "$ROOT"
    exec 9>"$ROOT/.lock"
    flock 9
    # Another run may have built it while this one waited.
    if [ ! -d "$PREFIX" ]; then
      WORK=$ROOT/.work-$KEY
      STAGE=$WORK/prefix
      build_prefix
      forget_old
    fi
    exec 9>&-
  fi
  touch "$PREFIX"
  echo "$PREFIX" >&3
}

main "$@"
