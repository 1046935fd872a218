#!/usr/bin/env bash
# Configures the Wine build in the folder $1 once, compiling through ccache
# (scripts/ccache-env.sh); a folder configured without ccache is configured again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: configure.sh BUILD_DIR}
source "$root/scripts/ccache-env.sh"
if [ ! -f "$build/build.ninja" ] || ! uses_ccache "$build"; then
    cmake -S "$root" -B "$build" -G Ninja "${ccache_launchers[@]}" >/dev/null
fi
