#!/usr/bin/env bash
# Configures (once) and builds the tree with Ninja into the folder $1 (default build/),
# with $ZM_JOBS jobs (default: one a core).
# The Wine prefix of the build is made here too, so that test discovery finds it ready.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
# Wine wants an absolute prefix path, so a folder given relative to here is made absolute.
mkdir -p "$build"
build=$(cd "$build" && pwd)

bash "$root/scripts/configure.sh" "$build"
# The compiler cache's settings hold for the compiles too.
source "$root/scripts/ccache-env.sh"
bash "$root/scripts/wineprefix.sh" "$build/wineprefix"
cmake --build "$build" --parallel "${ZM_JOBS:-$(nproc)}"
