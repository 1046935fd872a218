#!/usr/bin/env bash
# Builds the Windows x64 program with mingw-w64 and packages it:
#   bash scripts/windows.sh [build folder]        (default: build-win64)
# The native libraries are cross-built once into a cache outside the clone
# (scripts/windows-deps.sh). The package, <build>/ZelMoxel-win64.zip, holds
# ZelDorvane.exe with the C++ runtime linked in, XCrashReport.exe, the report
# sender that its crash handler starts, and the three user guides. The two
# programs are built as users get them, without the framework's assertions,
# in a build of their own (<build>/package-build); the tests' programs in
# <build> keep theirs.
# scripts/test.sh then runs the build's unit tests as Windows programs under
# wine64, and drives the program with scripts/windows-smoke.sh.
set -euo pipefail
trap 'echo "windows: stopped by a failure at line $LINENO" >&2' ERR
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-win64}
# The package is written from a folder of its own: the build folder is made absolute.
mkdir -p "$build"
build=$(cd "$build" && pwd)
jobs=${ZM_JOBS:-$(nproc)}

bash "$root/scripts/setup.sh"
prefix=$(bash "$root/scripts/windows-deps.sh" | tail -n 1)
[ -f "$prefix/zm-deps.cmake" ] || { echo "windows: no library prefix from windows-deps.sh" >&2; exit 1; }

source "$root/scripts/ccache-env.sh"

# A prefix of other libraries (new source packages) needs a new configuration.
configure() { # the build folder, further options
    local dir=$1
    shift
    if [ ! -f "$dir/build.ninja" ] ||
        ! grep -qx "ZM_WIN64_PREFIX:PATH=$prefix" "$dir/CMakeCache.txt" ||
        ! uses_ccache "$dir"; then
        rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
        cmake -S "$root" -B "$dir" -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-toolchain.cmake" \
            "${ccache_launchers[@]}" \
            -DZM_WIN64_PREFIX:PATH="$prefix" "$@" >/dev/null
    fi
}
configure "$build"
cmake --build "$build" -j "$jobs"
# The package's two programs without the framework's assertions and tests, as
# scripts/bench.sh builds: an assertion that failed ended a user's program.
release=$build/package-build
configure "$release" -DZM_BUILD_TESTS=OFF -DZM_AFX_DIAGNOSTICS=OFF
cmake --build "$release" -j "$jobs" --target ZelDorvane XCrashReport

# The package: the program and the user guides that its Help commands open
# from its folder, and nothing of Wine's or of the build's. The guides are the
# tests' build's, whose program their screenshots show.
program=$release/app/shell/main/ZelDorvane.exe
guides=("ZEL Moxel Guide.pdf" "ZEL Moxel Reports and Scoring Guide.pdf" "Quarrit.pdf")
package=$build/ZelMoxel-win64.zip
stage=$(mktemp -d "${TMPDIR:-/tmp}/zm-package.XXXXXX")
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/ZelMoxel"
cp "$program" "$(dirname "$program")/XCrashReport.exe" "$stage/ZelMoxel/"
x86_64-w64-mingw32-strip "$stage/ZelMoxel/ZelDorvane.exe" "$stage/ZelMoxel/XCrashReport.exe"
for guide in "${guides[@]}"; do
    cp "$build/app/shell/main/$guide" "$stage/ZelMoxel/"
done
rm -f "$package"
(cd "$stage" && zip -qr9 "$package.part" ZelMoxel && mv "$package.part" "$package")
echo "windows: package $package"
