#!/usr/bin/env bash
# Builds one step of scripts/windows-deps.sh into its staging prefix: the recipes
# of the Makefile beside this file call it, in the environment that windows-deps.sh
# exports (HOST, CC, CXX, AR, RANLIB, OPT, JOBS, ROOT, WORK, STAGE, STAMP, TREE).
#   bash library.sh fetch            the source packages, into $ROOT/downloads
#   bash library.sh unpack PACKAGE   one source package, into $WORK/src/PACKAGE
#   bash library.sh LIBRARY          one library (the functions build_LIBRARY below)
# Each step writes its output to $WORK/logs/<step>.log and says on stderr how long
# it took and the processor time its processes took; a step that fails shows the
# end of its log.
set -euo pipefail

log() { echo "windows-deps: $*" >&2; }
die() {
  log "$*"
  exit 1
}

# The source packages and their versions, as windows-deps.sh found them
# ("package = version" lines), and the files apt-get source would fetch.
packages() { awk '{ print $1 }' "$WORK/versions"; }
version_of() { awk -v p="$1" '$1 == p { print $3 }' "$WORK/versions"; }
source_file() { awk -v p="$1_" -v re="$2" 'index($2, p) == 1 && $2 ~ re { print $2; exit }' "$WORK/uris"; }

# ---------------------------------------------------------------------------
# Sources

fetch() {
  mkdir -p "$ROOT/downloads"
  # A file the archive does not have is not fatal here: unpack falls back to the
  # upstream tarball, and fails only when that is missing too.
  cd "$ROOT/downloads"
  # shellcheck disable=SC2046
  apt-get source --download-only -qq $(packages) || true
}

# Unpacks a source package with Debian's patches applied; where they cannot be had
# (a file the archive lacks, a patch that does not apply), the upstream tarball as
# it is.
unpack() {
  local pkg=$1 dir=$WORK/src/$1 dl=$ROOT/downloads dsc orig missing why
  dsc=$(source_file "$pkg" '[.]dsc$')
  orig=$(source_file "$pkg" '[.]orig[.]tar[.][a-z0-9]+$')
  missing=$(awk -v p="${pkg}_" 'index($2, p) == 1 { print $2 }' "$WORK/uris" |
    while read -r file; do [ -f "$dl/$file" ] || printf ' %s' "$file"; done)
  if [ -z "$missing" ] && dpkg-source -x "$dl/$dsc" "$dir"; then
    echo "$pkg: Debian's source package" >"$WORK/notes/$pkg"
  else
    rm -rf "$dir"
    [ -f "$dl/$orig" ] || die "$pkg: neither Debian's source nor $orig could be fetched"
    why=${missing:+the archive lacks$missing}
    echo "$pkg: upstream $orig without Debian's changes (${why:-they do not apply})" >"$WORK/notes/$pkg"
    mkdir -p "$dir"
    tar -xf "$dl/$orig" -C "$dir" --strip-components=1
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

# ---------------------------------------------------------------------------
# One function a library

build_zlib() {
  cp "/usr/$HOST/include/zlib.h" "/usr/$HOST/include/zconf.h" "$STAGE/include/"
  cp "/usr/$HOST/lib/libz.a" "$STAGE/lib/"
  cat >"$STAGE/lib/pkgconfig/zlib.pc" <<PC
prefix=$STAGE
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: zlib
Description: zlib compression library
Version: $(dpkg-query -W -f='${Version}' libz-mingw-w64-dev | sed 's/[+-].*//')
Libs: -L\${libdir} -lz
Cflags: -I\${includedir}
PC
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
  local src=$WORK/src/tinyxml build=$WORK/build/tinyxml opt version
  read -r -a opt <<<"$OPT"
  version=$(version_of tinyxml)
  mkdir -p "$build"
  printf '%s\n' tinyxml tinyxmlparser tinyxmlerror |
    xargs -P "$JOBS" -I{} "$CXX" "${opt[@]}" -DTIXML_USE_STL -c "$src/{}.cpp" -o "$build/{}.o"
  "$AR" rcs "$STAGE/lib/libtinyxml.a" "$build"/*.o
  cp "$src/tinyxml.h" "$STAGE/include/"
  cat >"$STAGE/lib/pkgconfig/tinyxml.pc" <<PC
prefix=$STAGE
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: TinyXml
Description: simple, small, C++ XML parser
Version: ${version%%-*}
Libs: -L\${libdir} -ltinyxml
Cflags: -I\${includedir} -DTIXML_USE_STL
PC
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

# With meson: a third of the time its autotools build takes. Its meson build marks
# every public function dllexport on Windows, in a static library too, and each
# program that linked it exported them all: the mark is taken out.
build_pixman() {
  local src=$WORK/src/pixman build=$WORK/build/pixman
  sed -i "s/\['-DPIXMAN_API=__declspec(dllexport)'\]/[]/" "$src/pixman/meson.build"
  if grep -qF "__declspec(dllexport)" "$src/pixman/meson.build"; then
    die "pixman: its meson build still asks for dllexport"
  fi
  meson setup --cross-file "$WORK/cross.ini" --prefix="$STAGE" --libdir=lib --buildtype=plain \
    -Dc_args="$OPT" --default-library=static -Dtests=disabled -Dgtk=disabled -Dlibpng=disabled \
    -Dopenmp=disabled "$build" "$src"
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
# which is not built for Windows: the tree's native/unistr gives them with
# libunistring's contract, built here with the tree's warnings and tested by its
# tests (tests/native).
build_unistr() {
  local build=$WORK/build/unistr opt
  read -r -a opt <<<"$OPT"
  mkdir -p "$build"
  "$CXX" "${opt[@]}" -std=c++17 -Wall -Wextra -Werror -c "$TREE/native/unistr/unistr.cpp" -o "$build/unistr.o"
  "$AR" rcs "$STAGE/lib/libzmunistr.a" "$build/unistr.o"
}

# Library only; none of OpenSSL (so no encryption), libidn, TIFF, Lua or fontconfig
# (on Windows it finds fonts through GDI). Its sources are compiled eight to a unit,
# which takes a fifth of the processor time; a macro that two sources of one unit
# define differently would change one of them unseen, so the compiler's warning of
# a redefined macro stops the build.
build_podofo() {
  local src=$WORK/src/libpodofo build=$WORK/build/podofo
  cat >"$src/cmake/modules/FindUNISTRING.cmake" <<CMAKE
set(UNISTRING_FOUND TRUE)
set(UNISTRING_INCLUDE_DIR "$TREE/native/unistr")
set(UNISTRING_LIBRARY "$STAGE/lib/libzmunistr.a")
CMAKE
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

# Runs the step in the background so that set -e holds inside it (bash ignores it
# in a subshell that is a condition's).
main() {
  local name=${1:?usage: library.sh fetch | unpack PACKAGE | LIBRARY} run logname start=$SECONDS cpu
  case $name in
  fetch) run=(fetch) logname=fetch ;;
  unpack) run=(unpack "${2:?usage: library.sh unpack PACKAGE}") logname=unpack-$2 ;;
  *) run=("build_$name") logname=$name ;;
  esac
  local log=$WORK/logs/$logname.log
  # A library's own make runs its own jobs, not the steps' make's.
  unset MAKEFLAGS MFLAGS MAKELEVEL
  (
    "${run[@]}"
    times >"$log.times"
  ) >"$log" 2>&1 &
  if ! wait $!; then
    tail -n 40 "$log" >&2
    die "$logname failed; its log: $log"
  fi
  cpu=$(awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/); printf "%d", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' \
    "$log.times")
  log "$logname: $((SECONDS - start)) s, processor $cpu s"
  if [ "$name" = unpack ]; then
    case $(cat "$WORK/notes/$2") in *"without Debian's changes"*) log "$(cat "$WORK/notes/$2")" ;; esac
  fi
}

main "$@"
