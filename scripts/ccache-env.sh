# Sourced by the build scripts, with root set to the clone: the compiled objects
# are kept in a cache outside the clone, so that a fresh clone (as each CI run
# is) compiles only what changed. Paths count from the clone and the build
# folder does not count, so clones in other folders share the objects; their
# debug information then names the folder of the clone that compiled them.
export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/zelmoxel/ccache}
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
ccache_launchers=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# Whether the build folder $1 is configured to compile through ccache.
uses_ccache() {
    grep -q "^CMAKE_CXX_COMPILER_LAUNCHER:.*=ccache$" "$1/CMakeCache.txt" 2>/dev/null
}
