#!/usr/bin/env bash
# Sets up the machine, builds everything and runs all tests headless: Xvfb is
# started for the windows under test and stopped at the end, with the build's
# Wine server. Ends with the line "tests: N passed, N failed".
# For a developer on a shared machine: ZM_JOBS sets the build's and the tests'
# jobs (default: one a core), ZM_TEST_REGEX runs only the tests it matches.
set -euo pipefail
trap 'echo "test: stopped by a failure at line $LINENO" >&2' ERR
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZM_BUILD_DIR:-$root/build}
WINESERVER=/usr/lib/wine/wineserver

bash "$root/scripts/setup.sh"
bash "$root/scripts/check-format.sh"
/usr/bin/python3 "$root/scripts/check-wings.py" "$root"
bash "$root/scripts/configure.sh" "$build"
bash "$root/scripts/wineprefix.sh" "$build/wineprefix"

# Displays of our own, so that tests never meet a desktop's windows or focus: one
# for the tests that run side by side, one for those that need the focus, the
# cursor or the screen to themselves (with their own Wine prefix and server).
free_display() {
    for n in $(seq "$1" 140); do
        if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then echo ":$n"; return; fi
    done
}
display=$(free_display 90)
[ -n "$display" ] || { echo "test: no free X display" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
serial_display=$(free_display $((${display#:} + 1)))
[ -n "$serial_display" ] || { echo "test: no second free X display" >&2; exit 1; }
Xvfb "$serial_display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
serial_xvfb_pid=$!
serial_prefix=$build/wineprefix-serial
export WINEPREFIX=$build/wineprefix WINEDEBUG=-all DISPLAY=$display
export ZM_SERIAL_DISPLAY=$serial_display ZM_SERIAL_PREFIX=$serial_prefix
cups_dir=$(mktemp -d /tmp/zm-cups.XXXXXX)
print_queue=zm${display#:}
cups_pid=
cleanup() {
    "$WINESERVER" -k >/dev/null 2>&1 || true
    WINEPREFIX=$serial_prefix "$WINESERVER" -k >/dev/null 2>&1 || true
    kill "$xvfb_pid" "$serial_xvfb_pid" >/dev/null 2>&1 || true
    if [ -n "$cups_pid" ]; then
        bash "$root/scripts/cups-pdf.sh" stop "$cups_dir" "$print_queue" "$cups_pid" || true
    else
        rm -rf "$cups_dir"
    fi
}
trap cleanup EXIT

# A printer for the printing tests: a CUPS server of the run's own whose default
# queue, a CUPS-PDF one, writes each job as a PDF into $ZM_PRINT_OUT. Started
# before any Wine program, since Wine reads the printers when a prefix's first
# program uses them.
rm -rf "$build/print-out"
if cups_pid=$(bash "$root/scripts/cups-pdf.sh" start "$cups_dir" "$print_queue" "$build/print-out"); then
    export CUPS_SERVER=$cups_dir/cups.sock ZM_PRINT_OUT=$build/print-out
else
    cups_pid=
    echo "test: no CUPS-PDF printer could be set up; the printing tests will fail" >&2
fi

# One server for each prefix for the whole run: each test program then starts in a
# tenth of a second instead of bringing up Wine's services again. A first program
# must run alone after the server starts: a burst of first programs can hang in
# Wine's own start-up.
"$WINESERVER" -k >/dev/null 2>&1 || true # a server left by an earlier run or program
"$WINESERVER" -p
"$build/wine-run" cmd.exe /c exit
bash "$root/scripts/wineprefix.sh" "$serial_prefix"
WINEPREFIX=$serial_prefix "$WINESERVER" -k >/dev/null 2>&1 || true
WINEPREFIX=$serial_prefix "$WINESERVER" -p
ZM_TEST_WINEPREFIX=$serial_prefix DISPLAY=$serial_display "$build/wine-run" cmd.exe /c exit

bash "$root/scripts/build.sh" "$build"

start=$(date +%s)
status=0
lanes=$build/Testing/Temporary/lanes
mkdir -p "$lanes"
bash "$root/scripts/ctest-twice.sh" "$build" "${ZM_JOBS:-$(nproc)}" "${ZM_TEST_REGEX:-all}" |
    tee "$lanes/wine.out" || status=$?
echo "tests took $(( $(date +%s) - start )) s"

# The Windows build of the same sources: its package, its unit tests as Windows
# programs in the same Wine prefix and server, and the Windows program driven
# end to end by the Wine build's tests. Skipped with a test filter, unless the
# filter names the Windows lane ("windows").
: >"$lanes/windows.out"
if [ -z "${ZM_TEST_REGEX:-}" ] || [[ "${ZM_TEST_REGEX}" == *windows* ]]; then
    win_build=${ZM_WIN_BUILD_DIR:-$root/build-win64}
    win_start=$(date +%s)
    {
        bash "$root/scripts/windows.sh" "$win_build" &&
            ZM_TEST_WINEPREFIX=$WINEPREFIX bash "$root/scripts/ctest-twice.sh" \
                "$win_build" "${ZM_JOBS:-$(nproc)}" all &&
            bash "$root/scripts/windows-smoke.sh" "$build" "$win_build/ZelMoxel-win64.zip"
    } 2>&1 | tee "$lanes/windows.out" || status=1
    echo "the Windows lane took $(( $(date +%s) - win_start )) s"
fi

# One count over both lanes.
passed=0
failed=0
for lane in "$lanes"/wine.out "$lanes"/windows.out; do
    while read -r _ p _ f _; do
        passed=$((passed + p))
        failed=$((failed + f))
    done < <(grep -E '^tests: [0-9]+ passed, [0-9]+ failed$' "$lane")
done
[ "$status" -eq 0 ] || [ "$failed" -gt 0 ] || failed=1
echo "tests: $passed passed, $failed failed"
exit $status
