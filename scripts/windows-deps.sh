#!/usr/bin/env bash
# Cross-builds, with mingw-w64, the libraries the Windows x64 program and its unit
# tests link, from Debian's own source packages, as static libraries into a prefix
# outside the clone. The prefix is kept and reused until this script, a source
# package version, the compiler or Debian's mingw-w64 zlib changes.
#
# Prints the prefix on its last stdout line; everything else goes to stderr.
#   ZM_WIN64_DEPS   cache root (default ${XDG_CACHE_HOME:-$HOME/.cache}/zelmoxel/win64-deps)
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
JOBS=$(nproc)
SELF=$(readlink -f "${BASH_SOURCE[0]}")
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
    cat "$SELF"
    printf '%s\n' "${DSC[@]}" | sort
    dpkg-query -W -f='${Version}\n' libz-mingw-w64-dev
    $CXX --version | head -n 1
  } | sha256sum | cut -c1-12
}

# ---------------------------------------------------------------------------
# Sources

fetch_sources() {
  mkdir -p "$ROOT/downloads"
  # A file the archive does not have is not fatal here: unpack() falls back to the
  # upstream tarball, and fails only when that is missing too.
  (cd "$ROOT/downloads" && apt-get source --download-only -qq "${SOURCE_PACKAGES[@]}") || true
}

# Unpacks a source package with Debian's patches applied; where they cannot be had
# (a file the archive lacks, a patch that does not apply), the upstream tarball as
# it is.
unpack() {
  local pkg=$1 dir=$WORK/src/$1 dl=$ROOT/downloads missing why
  missing=$(awk -v p="${pkg}_" 'index($2, p) == 1 { print $2 }' <<<"$URIS" |
    while read -r file; do [ -f "$dl/$file" ] || printf ' %s' "$file"; done)
  if [ -z "$missing" ] && dpkg-source -x "$dl/${DSC[$pkg]}" "$dir"; then
    echo "$pkg: Debian's source package" >"$WORK/notes/$pkg"
  else
    rm -rf "$dir"
    [ -f "$dl/${ORIG[$pkg]}" ] || die "$pkg: neither Debian's source nor ${ORIG[$pkg]} could be fetched"
    why=${missing:+the archive lacks$missing}
    echo "$pkg: upstream ${ORIG[$pkg]} without Debian's changes (${why:-they do not apply})" >"$WORK/notes/$pkg"
    mkdir -p "$dir"
    tar -xf "$dl/${ORIG[$pkg]}" -C "$dir" --strip-components=1
  fi
  # Debian's patches touch configure.ac and Makefile.am, which Debian regenerates
  # with autoreconf. We build with the generated files as shipped, so one time
  # stamp for every file keeps make from trying to regenerate them.
  find "$dir" -exec touch -h -d "@$STAMP" {} +
}

# ---------------------------------------------------------------------------
# Build helpers

autotools_configure() {
  local src=$1
  shift
  "$src/configure" --host="$HOST" --prefix="$STAGE" --disable-shared --enable-static \
    --disable-dependency-tracking CC="$CC" CXX="$CXX" AR="$AR" RANLIB="$RANLIB" \
    CFLAGS="$OPT" CXXFLAGS="$OPT" CPPFLAGS="-I$STAGE/include" LDFLAGS="-L$STAGE/lib" "$@"
}

# CMAKE_BUILD_TYPE None with our flags alone, like Debian's own builds (assertions stay).
cmake_build() {
  local src=$1 build=$2
  shift 2
  cmake -G Ninja -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$WORK/toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=None -DCMAKE_C_FLAGS="$OPT" -DCMAKE_CXX_FLAGS="$OPT" \
    -DCMAKE_INSTALL_PREFIX="$STAGE" -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF "$@"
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
# One function a library

build_zlib() {
  cp /usr/$HOST/include/zlib.h /usr/$HOST/include/zconf.h "$STAGE/include/"
  cp /usr/$HOST/lib/libz.a "$STAGE/lib/"
  cat >"$STAGE/lib/pkgconfig/zlib.pc" <<EOF
prefix=$STAGE
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: zlib
Description: zlib compression library
Version: $(dpkg-query -W -f='${Version}' libz-mingw-w64-dev | sed 's/[+-].*//')
Libs: -L\${libdir} -lz
Cflags: -I\${includedir}
EOF
}

# With Debian's defines (its debian/rules and the Makefile's defaults): WAV49, which
# MS GSM in WAV files needs, SASR and float multiplication.
build_gsm() {
  local src=$WORK/src/libgsm
  make -C "$src" -j"$JOBS" lib/libgsm.a CC="$CC -ansi -pedantic" AR="$AR" RANLIB="$RANLIB" \
    CCFLAGS="-c $OPT -Wall -D_GNU_SOURCE -D_REENTRANT -DNeedFunctionPrototypes=1" MULHACK=-DUSE_FLOAT_MUL
  cp "$src/inc/gsm.h" "$STAGE/include/"
  cp "$src/lib/libgsm.a" "$STAGE/lib/"
}

# As Debian builds it: with the STL interface (its patched header defines
# TIXML_USE_STL; we pass it too, for the unpatched case), and so without tinystr.
build_tinyxml() {
  local src=$WORK/src/tinyxml build=$WORK/build/tinyxml opt
  read -r -a opt <<<"$OPT"
  mkdir -p "$build"
  printf '%s\n' tinyxml tinyxmlparser tinyxmlerror |
    xargs -P "$JOBS" -I{} "$CXX" "${opt[@]}" -DTIXML_USE_STL -c "$src/{}.cpp" -o "$build/{}.o"
  "$AR" rcs "$STAGE/lib/libtinyxml.a" "$build"/*.o
  cp "$src/tinyxml.h" "$STAGE/include/"
  cat >"$STAGE/lib/pkgconfig/tinyxml.pc" <<EOF
prefix=$STAGE
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: TinyXml
Description: simple, small, C++ XML parser
Version: ${VERSION[tinyxml]%%-*}
Libs: -L\${libdir} -ltinyxml
Cflags: -I\${includedir} -DTIXML_USE_STL
EOF
}

# Only libnettle (we use AES, CBC and MD5): no public-key half, so neither GMP nor
# hogweed.
build_nettle() {
  local build=$WORK/build/nettle
  mkdir -p "$build"
  cd "$build"
  autotools_configure "$WORK/src/nettle" --disable-public-key --disable-documentation --disable-openssl
  make -j"$JOBS" libnettle.a
  make install-headers install-static install-pkgconfig
}

# JPEG 6b ABI, as Debian's libjpeg62-turbo; no SIMD (it would need nasm) and no tools.
build_jpeg() {
  local src=$WORK/src/libjpeg-turbo build=$WORK/build/libjpeg-turbo
  cmake_build "$src" "$build" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF \
    -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF
  cmake --build "$build" -j "$JOBS" --target jpeg-static
  cp "$build/libjpeg.a" "$STAGE/lib/"
  cp "$build/jconfig.h" "$src/jerror.h" "$src/jmorecfg.h" "$src/jpeglib.h" "$STAGE/include/"
  cp "$build/pkgscripts/libjpeg.pc" "$STAGE/lib/pkgconfig/"
}

build_png() {
  local build=$WORK/build/libpng
  cmake_build "$WORK/src/libpng1.6" "$build" -DPNG_SHARED=OFF -DPNG_STATIC=ON \
    -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF
  cmake --build "$build" -j "$JOBS"
  cmake --install "$build"
  [ -e "$STAGE/lib/libpng.a" ] || ln -s libpng16.a "$STAGE/lib/libpng.a"
}

# With zlib and libpng, without bzip2, HarfBuzz and Brotli, like Debian's.
build_freetype() {
  local build=$WORK/build/freetype
  cmake_build "$WORK/src/freetype" "$build" -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  cmake --build "$build" -j "$JOBS"
  cmake --install "$build"
}

# With meson: a third of the time its autotools build takes.
build_pixman() {
  local build=$WORK/build/pixman
  meson setup --cross-file "$WORK/cross.ini" --prefix="$STAGE" --libdir=lib --buildtype=plain \
    -Dc_args="$OPT" --default-library=static -Dtests=disabled -Dgtk=disabled -Dlibpng=disabled \
    -Dopenmp=disabled "$build" "$WORK/src/pixman"
  meson install -C "$build"
}

# Image surfaces, PNG and FreeType fonts without fontconfig, and Windows' own GDI
# surface and fonts. No PDF/PS/SVG surfaces (PoDoFo writes our PDF files), no X11,
# no threads library: Windows critical sections guard cairo's caches. Its configure
# turns on _FORTIFY_SOURCE, which mingw-w64 implements in libssp, a library every
# consumer would then have to link: it is turned off again.
build_cairo() {
  local build=$WORK/build/cairo
  mkdir -p "$build"
  cd "$build"
  autotools_configure "$WORK/src/cairo" PKG_CONFIG="pkg-config --static" CFLAGS="$OPT -Wp,-U_FORTIFY_SOURCE" \
    CPPFLAGS="-I$STAGE/include -DCAIRO_WIN32_STATIC_BUILD" \
    --enable-png --enable-ft --disable-fc --enable-win32 --enable-win32-font \
    --disable-xlib --disable-xlib-xrender --disable-xcb --disable-xlib-xcb --disable-xcb-shm \
    --disable-ps --disable-pdf --disable-svg --disable-script --disable-xml --disable-tee \
    --disable-gobject --disable-trace --disable-interpreter --disable-symbol-lookup \
    --disable-pthread --disable-valgrind --disable-gtk-doc --disable-full-testing
  make -j"$JOBS" -C src install
}

# Debian's PoDoFo source takes its two UTF-8/UTF-16 conversions from libunistring,
# which is not built for Windows: a header of ours gives them with libunistring's
# contract (length in units, caller's buffer used when large enough, else malloc).
write_unistr_shim() {
  local dir=$1
  mkdir -p "$dir"
  cat >"$dir/unistr.h" <<'EOF'
#ifndef ZM_UNISTR_H
#define ZM_UNISTR_H
#include <errno.h>
#include <stdint.h>
#include <stdlib.h>

static size_t zm_u8_decode(const uint8_t* s, size_t n, size_t* i, uint32_t* cp)
{
    static const uint32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
    const uint8_t c = s[*i];
    size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    uint32_t v;
    size_t k;
    if (len == 0 || *i + len > n)
        return 0;
    v = len == 1 ? c : c & (0x7F >> len);
    for (k = 1; k < len; ++k) {
        if ((s[*i + k] & 0xC0) != 0x80)
            return 0;
        v = (v << 6) | (s[*i + k] & 0x3F);
    }
    if (v < minimum[len - 1] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
        return 0;
    *i += len;
    *cp = v;
    return len;
}

static uint16_t* u8_to_u16(const uint8_t* s, size_t n, uint16_t* resultbuf, size_t* lengthp)
{
    size_t units = 0, i = 0, o = 0;
    uint32_t cp;
    uint16_t* out;
    while (i < n) {
        if (!zm_u8_decode(s, n, &i, &cp)) {
            errno = EILSEQ;
            return NULL;
        }
        units += cp >= 0x10000 ? 2 : 1;
    }
    out = resultbuf != NULL && units <= *lengthp ? resultbuf : (uint16_t*)malloc((units ? units : 1) * sizeof(uint16_t));
    if (out == NULL) {
        errno = ENOMEM;
        return NULL;
    }
    for (i = 0; i < n;) {
        zm_u8_decode(s, n, &i, &cp);
        if (cp >= 0x10000) {
            out[o++] = (uint16_t)(0xD800 + ((cp - 0x10000) >> 10));
            out[o++] = (uint16_t)(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out[o++] = (uint16_t)cp;
        }
    }
    *lengthp = units;
    return out;
}

static uint8_t* u16_to_u8(const uint16_t* s, size_t n, uint8_t* resultbuf, size_t* lengthp)
{
    size_t bytes = 0, i, o = 0;
    uint8_t* out;
    for (i = 0; i < n; ++i) {
        const uint32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            bytes += 4;
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            errno = EILSEQ;
            return NULL;
        } else {
            bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        }
    }
    out = resultbuf != NULL && bytes <= *lengthp ? resultbuf : (uint8_t*)malloc(bytes ? bytes : 1);
    if (out == NULL) {
        errno = ENOMEM;
        return NULL;
    }
    for (i = 0; i < n; ++i) {
        uint32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
            out[o++] = (uint8_t)(0xF0 | (c >> 18));
            out[o++] = (uint8_t)(0x80 | ((c >> 12) & 0x3F));
            out[o++] = (uint8_t)(0x80 | ((c >> 6) & 0x3F));
        } else if (c >= 0x800) {
            out[o++] = (uint8_t)(0xE0 | (c >> 12));
            out[o++] = (uint8_t)(0x80 | ((c >> 6) & 0x3F));
        } else if (c >= 0x80) {
            out[o++] = (uint8_t)(0xC0 | (c >> 6));
        }
        out[o++] = (uint8_t)(c < 0x80 ? c : 0x80 | (c & 0x3F));
    }
    *lengthp = bytes;
    return out;
}
#endif
EOF
}

# Library only; none of OpenSSL (so no encryption), libidn, TIFF, Lua or fontconfig
# (on Windows it finds fonts through GDI). Its sources are compiled eight to a unit,
# which takes a fifth of the processor time; a macro that two sources of one unit
# define differently would change one of them unseen, so the compiler's warning of
# a redefined macro stops the build.
build_podofo() {
  local src=$WORK/src/libpodofo build=$WORK/build/podofo shim=$WORK/build/unistr
  write_unistr_shim "$shim"
  cat >"$src/cmake/modules/FindUNISTRING.cmake" <<EOF
set(UNISTRING_FOUND TRUE)
set(UNISTRING_INCLUDE_DIR "$shim")
set(UNISTRING_LIBRARY "")
EOF
  cmake_build "$src" "$build" -DPODOFO_BUILD_STATIC=ON -DPODOFO_BUILD_SHARED=OFF \
    -DPODOFO_BUILD_LIB_ONLY=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_LIBCRYPTO=ON -DCMAKE_DISABLE_FIND_PACKAGE_OpenSSL=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_LIBIDN=ON -DCMAKE_DISABLE_FIND_PACKAGE_TIFF=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_FONTCONFIG=ON -DCMAKE_DISABLE_FIND_PACKAGE_LUA=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_CppUnit=ON -DCMAKE_DISABLE_FIND_PACKAGE_Boost=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_LIBSTLPORT=ON \
    -DFREETYPE_INCLUDE_DIR_FT2BUILD="$STAGE/include/freetype2" \
    -DFREETYPE_INCLUDE_DIR_FTHEADER="$STAGE/include/freetype2" -DCMAKE_UNITY_BUILD=ON
  cmake --build "$build" -j "$JOBS" | tee "$build/compile.log"
  if grep -q "redefined" "$build/compile.log"; then
    echo "podofo: a macro is redefined within a unity unit"
    exit 1
  fi
  cmake --install "$build"
}

build_gtest() {
  local build=$WORK/build/googletest
  cmake_build "$WORK/src/googletest" "$build" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON \
    -Dgtest_build_tests=OFF -Dgtest_build_samples=OFF
  cmake --build "$build" -j "$JOBS"
  cmake --install "$build"
}

# ---------------------------------------------------------------------------
# The prefix

write_manifest() {
  local pkg
  {
    for pkg in "${SOURCE_PACKAGES[@]}"; do
      echo "$pkg = ${VERSION[$pkg]}"
    done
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
set(ZM_DEPS_LIBS_podofo podofo freetype png16 jpeg z gdi32 ws2_32)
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

# Runs one build step with its own log, in the background so that set -e holds
# inside it (bash ignores it in functions called from a condition); prints how
# long it took, and the processor time its processes took.
step() {
  local name=$1 start=$SECONDS cpu
  shift
  (
    "$@"
    times >"$WORK/logs/$name.times"
  ) >"$WORK/logs/$name.log" 2>&1 &
  if ! wait $!; then
    tail -n 40 "$WORK/logs/$name.log"
    die "$name failed; its log: $WORK/logs/$name.log"
  fi
  cpu=$(awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/); printf "%d", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' \
    "$WORK/logs/$name.times")
  log "$name: $((SECONDS - start)) s, processor $cpu s"
}

# Independent steps run side by side. One that fails ends the run once the others
# have stopped, so that no compiler still writes into the work folder.
declare -A RUNNING
start() {
  local name=$1
  shift
  "$@" &
  RUNNING[$name]=$!
}
finish() {
  local name failed=""
  for name; do
    wait "${RUNNING[$name]}" || failed+=" $name"
    unset "RUNNING[$name]"
  done
  if [ -n "$failed" ]; then
    for name in "${!RUNNING[@]}"; do
      wait "${RUNNING[$name]}" || true
    done
    die "failed:$failed"
  fi
}

unpack_all() {
  local pkg pids=()
  for pkg in "${SOURCE_PACKAGES[@]}"; do
    unpack "$pkg" &
    pids+=($!)
  done
  for pkg in "${pids[@]}"; do
    wait "$pkg"
  done
}

png_and_freetype() {
  step libpng build_png
  step freetype build_freetype
}

small_libraries() {
  step libgsm build_gsm
  step tinyxml build_tinyxml
  step googletest build_gtest
}

build_prefix() {
  local start=$SECONDS
  rm -rf "$ROOT"/.work-*
  mkdir -p "$WORK/logs" "$WORK/notes" "$WORK/src" "$WORK/build" "$STAGE/include" "$STAGE/lib/pkgconfig"
  STAMP=$(date +%s)
  # Source paths in assertion messages name the package, not this passing folder.
  OPT="-O2 -ffile-prefix-map=$WORK/src/="
  export PKG_CONFIG=pkg-config PKG_CONFIG_LIBDIR=$STAGE/lib/pkgconfig
  unset PKG_CONFIG_PATH PKG_CONFIG_SYSROOT_DIR

  read_versions
  step fetch fetch_sources
  step unpack unpack_all
  while read -r line; do
    case $line in *"without Debian's changes"*) log "$line" ;; esac
  done < <(cat "$WORK"/notes/*)
  write_toolchain
  step zlib build_zlib

  # cairo waits for pixman, libpng and FreeType; its configure alone takes longer
  # than most libraries, so the rest is built meanwhile.
  start fonts png_and_freetype
  start pixman step pixman build_pixman
  start nettle step nettle build_nettle
  start jpeg step libjpeg-turbo build_jpeg
  start small small_libraries
  finish fonts pixman
  start cairo step cairo build_cairo
  finish jpeg
  start podofo step podofo build_podofo
  finish cairo podofo nettle small

  rm -rf "${STAGE:?}/share" "${STAGE:?}/bin"
  find "$STAGE/lib" -name '*.la' -delete
  # Debian keeps debug information apart too; it would also hold build paths.
  find "$STAGE/lib" -maxdepth 1 -type f -name '*.a' -exec "$HOST-strip" --strip-debug {} +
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
