#!/usr/bin/env bash
# Drives the Windows build of the program (a PE ZelDorvane.exe made by mingw-w64)
# end to end with the Wine build's own tests: every Wine process shares the
# prefix's Wine server, so the winelib tests start and drive the PE program as
# they drive their own (ZM_TEST_PROGRAM, tests/app/RunningProgram.h).
#
#     scripts/windows-smoke.sh WINE_BUILD_DIR ZelMoxel-win64.zip|PATH/OF/ZelDorvane.exe
#
# A package is unpacked into a folder of its own and its program driven. First
# the imports of each program in the program's folder (the program and its
# crash report sender) are checked: only DLLs that Windows itself has, since
# the C and C++ runtimes and every library are linked in, and no function that
# Windows 7 SP1 lacks (scripts/newer-than-windows7.txt); no exported function
# (scripts/pe-exports.py); the program's version (app/res/ProgramFileRes.h)
# and icon in their resources (scripts/pe-resources.py); linked terminal-server
# aware (scripts/pe-characteristics.py); built as users get them, without the
# framework's assertions ("ASSERT failed") and naming no path of the sources
# (git ls-files) nor the source folder. Then the smoke tests
# run one at a time on the serial display, in the serial prefix, as
# scripts/test.sh runs its serial lane (its environment is assumed: DISPLAY,
# WINEPREFIX, ZM_SERIAL_DISPLAY, ZM_SERIAL_PREFIX, the Wine servers started).
# Together they show the main window (screenshot), play a call through the
# ALSA file device and check the captured samples, crash the program and find
# the report sender telling where the report lies, export a call as WAV
# through the call list and read it with soxi and sox, and save a report as
# PDF and read it with pdftotext, and open the user guides beside the program
# from F1, the Help menu and the archive windows' Help buttons. The screenshots
# they keep are copied into WINE_BUILD_DIR/windows-screenshots/. A test that
# fails is tried once more; one that passes then passes the run but is named as
# a fault to find.
set -euo pipefail
usage="usage: windows-smoke.sh WINE_BUILD_DIR ZelMoxel-win64.zip|PATH/OF/ZelDorvane.exe"
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?$usage}" && pwd)
program=$(realpath "${2:?$usage}")

# The smoke tests, as ctest names them.
smoke_tests=(
    ZelMoxelApp.MakesAListFromAShortcutAndPlaysACallInputScreen
    ZelMoxelApp.ExportsABookmarkedCallAsWavFromItsListInputScreen
    ZelMoxelApp.ACrashTellsTheUserWhereTheReportLiesInputScreen
    ReportsEndToEnd.SavesEveryFormatAndMailsPdfAndHtmlInputScreen
    HelpEndToEnd.EachHelpCommandOpensItsGuideBesideTheProgramInputScreen
)

# The DLLs of Windows that the programs import (lower case). A new import
# fails the run until it is added here.
system_dlls=(
    advapi32.dll comctl32.dll comdlg32.dll dbghelp.dll gdi32.dll kernel32.dll
    msacm32.dll msvcrt.dll netapi32.dll ole32.dll oleaut32.dll shell32.dll
    shlwapi.dll user32.dll version.dll winmm.dll winspool.drv ws2_32.dll
)

fail() {
    echo "windows-smoke: $*" >&2
    exit 1
}

[ -f "$program" ] || fail "no program or package at $2"
[ -f "$build/CTestTestfile.cmake" ] || fail "$build is no build folder with tests"
for variable in DISPLAY WINEPREFIX ZM_SERIAL_DISPLAY ZM_SERIAL_PREFIX; do
    [ -n "${!variable:-}" ] || fail "$variable is not set: run in scripts/test.sh's environment"
done

# A package is unpacked into a folder of its own, and its program is the one
# driven: what a user unzips is what is tested.
if [[ "$program" == *.zip ]]; then
    unpacked=$(mktemp -d "${TMPDIR:-/tmp}/zm-smoke.XXXXXX")
    trap 'rm -rf "$unpacked"' EXIT
    unzip -q "$program" -d "$unpacked" || fail "cannot unpack $program"
    program=$unpacked/ZelMoxel/ZelDorvane.exe
    [ -f "$program" ] || fail "the package holds no ZelMoxel/ZelDorvane.exe"
fi
out=$build/Testing/Temporary
mkdir -p "$out"

# --- The imports of each program in the program's folder: only DLLs that
# Windows itself has, and no function that Windows 7 SP1 lacks, which would
# keep the program from starting there. The functions are listed beside the
# build's tests.
newer_than_windows7=$(grep -v '^#' "$(dirname "$0")/newer-than-windows7.txt")
check_imports() { # a program file
    local file=$1 headers delayed imports dll system allowed unknown=() newer
    headers=$(x86_64-w64-mingw32-objdump -p "$file") || fail "objdump cannot read $file"
    grep -q 'file format pei-x86-64' <<<"$headers" || fail "$file is no 64-bit Windows program"
    # objdump does not see the functions loaded at their first call.
    delayed=$(/usr/bin/python3 "$(dirname "$0")/pe-delay-imports.py" "$file") ||
        fail "the delay-loaded imports of $file cannot be read"
    mapfile -t imports < <({
        sed -n 's/^[[:space:]]*DLL Name: *//p' <<<"$headers"
        [ -z "$delayed" ] || cut -d' ' -f1 <<<"$delayed"
    } | tr 'A-Z' 'a-z' | sort -u)
    [ ${#imports[@]} -gt 0 ] || fail "$file lists no imported DLLs"
    for dll in "${imports[@]}"; do
        allowed=no
        for system in "${system_dlls[@]}"; do
            [ "$dll" = "$system" ] && allowed=yes
        done
        [ $allowed = yes ] || unknown+=("$dll")
    done
    echo "windows-smoke: $(basename "$file") imports ${imports[*]}"
    if [ ${#unknown[@]} -gt 0 ]; then
        fail "imports that are no Windows system DLL: ${unknown[*]}" \
            "(a Wine library, a runtime DLL that must be linked in, or a system DLL to add to the list)"
    fi
    local list=$out/windows-imports-$(basename "$file" .exe).txt
    awk '/DLL Name:/ { dll = tolower($3); next }
         /^[[:space:]]*$/ { dll = "" }
         dll != "" && $1 ~ /^[0-9a-f]+$/ && $2 ~ /^[0-9]+$/ && NF == 3 { print dll, $3 }' \
        <<<"$headers" | { cat; [ -z "$delayed" ] || echo "$delayed"; } | sort -u >"$list"
    [ -s "$list" ] || fail "no imported function found in $file"
    echo "windows-smoke: $(wc -l <"$list") imported functions, listed in $list"
    newer=$(grep -Fxf <(echo "$newer_than_windows7") <(cut -d' ' -f2 "$list") || true)
    [ -z "$newer" ] || fail "$(basename "$file") imports functions that Windows 7 lacks:" $newer
}

# --- No export table: a program exports nothing, and an export is a function of
# a static library that was built to be a DLL's.
check_exports() { # a program file
    local file=$1 name exports
    name=$(basename "$file")
    exports=$(/usr/bin/python3 "$(dirname "$0")/pe-exports.py" "$file") ||
        fail "the exports of $name cannot be read"
    [ -z "$exports" ] || fail "$name exports $(wc -l <<<"$exports") functions, the first:" \
        $(head -n 5 <<<"$exports")
    echo "windows-smoke: $name exports nothing"
}

# --- The program's version and icon, which Windows shows for each file.
version=$(sed -n 's/^#define ZM_VERSION_TEXT "\(.*\)"$/\1/p' "$(dirname "$0")/../app/res/ProgramFileRes.h")
[ -n "$version" ] || fail "no ZM_VERSION_TEXT in app/res/ProgramFileRes.h"
icon=$(/usr/bin/python3 "$(dirname "$0")/pe-resources.py" --ico "$(dirname "$0")/../app/res/frame_app.ico" |
    sed -n 's/^icon //p')
[ -n "$icon" ] || fail "app/res/frame_app.ico cannot be read"
check_resources() { # a program file
    local file=$1 name resources line missing=()
    name=$(basename "$file")
    resources=$(/usr/bin/python3 "$(dirname "$0")/pe-resources.py" "$file") ||
        fail "the resources of $name cannot be read"
    for line in "file-version $version" "product-version $version" "string FileVersion $version" \
        "string ProductVersion $version" "string ProductName Zel Moxel" "string CompanyName Brennix"; do
        grep -qxF "$line" <<<"$resources" || missing+=("\"$line\"")
    done
    grep -qx "icon [0-9]* $icon" <<<"$resources" || missing+=("the icon of app/res/frame_app.ico")
    [ ${#missing[@]} -eq 0 ] || fail "$name lacks ${missing[*]}; it has:" "${resources:-no version and no icon}"
    echo "windows-smoke: $name has the version $version and the program's icon"
}

# --- Terminal-server aware: a Remote Desktop Session Host runs a program
# without the mark under its compatibility layer.
check_characteristics() { # a program file
    local file=$1 name characteristics
    name=$(basename "$file")
    characteristics=$(/usr/bin/python3 "$(dirname "$0")/pe-characteristics.py" "$file") ||
        fail "the DLL characteristics of $name cannot be read"
    grep -qx terminal-server-aware <<<"$characteristics" ||
        fail "$name is not terminal-server aware; it is:" ${characteristics:-nothing}
    echo "windows-smoke: $name is terminal-server aware"
}

# --- Built as users get it: an assertion of the framework that failed ended a
# user's program, and its text named the source file by its path.
sources=$(git -C "$root" ls-files '*.c' '*.cpp' '*.h')
[ -n "$sources" ] || fail "no source files listed in $root"
check_user_build() { # a program file
    local file=$1 name paths
    name=$(basename "$file")
    ! LC_ALL=C grep -aqF "ASSERT failed" "$file" ||
        fail "$name has the framework's assertions compiled in (\"ASSERT failed\")"
    paths=$({ LC_ALL=C grep -aoF -e "$root/" -f <(echo "$sources") "$file" || true; } | sort -u)
    [ -z "$paths" ] || fail "$name names $(wc -l <<<"$paths") paths of the sources, the first:" \
        $(head -n 5 <<<"$paths")
    echo "windows-smoke: $name has no assertions and names no path of the sources"
}

programs=("$(dirname "$program")"/*.exe)
[ ${#programs[@]} -ge 2 ] || fail "no report sender beside $program"
for file in "${programs[@]}"; do
    check_imports "$file"
    check_exports "$file"
    check_resources "$file"
    check_characteristics "$file"
    check_user_build "$file"
done

# --- The smoke tests, on the serial display in the serial prefix: the serial
# batches of their programs (tests/CMakeLists.txt), which run only the tests
# that ZM_BATCH_REGEX names and try a failed one once more, alone.
names="^($(printf '%s|' "${smoke_tests[@]}" | sed 's/\./\\./g; s/|$//'))\$"
programs_regex="^($(printf '%s\n' "${smoke_tests[@]}" | sed 's/\..*//' | sort -u |
    sed 's/.*/app_test_&/' | paste -sd '|'))\\.serial\$"
stamp=$out/WindowsSmoke.stamp
touch "$stamp"
results=$out/WindowsSmoke.results
rm -rf "$results"
mkdir -p "$results"
start=$(date +%s)
status=0
env DISPLAY="$ZM_SERIAL_DISPLAY" WINEPREFIX="$ZM_SERIAL_PREFIX" \
    ZM_TEST_WINEPREFIX="$ZM_SERIAL_PREFIX" ZM_TEST_PROGRAM="$program" \
    ZM_BATCH_REGEX="$names" ZM_BATCH_RESULTS="$results" \
    ctest --test-dir "$build" -j 1 --no-tests=error --output-on-failure -R "$programs_regex" 2>&1 |
    tee "$out/WindowsSmoke.out" || status=$?
passed=0
failed=0
for result in "$results"/*.result; do
    [ -f "$result" ] || continue
    count=$(sed -n 's/^passed //p' "$result")
    passed=$((passed + ${count:-0}))
    failed=$((failed + $(grep -c '^failed ' "$result" || true)))
done
if [ $((passed + failed)) -ne ${#smoke_tests[@]} ]; then
    fail "the batches ran $((passed + failed)) tests of the ${#smoke_tests[@]} smoke tests"
fi
if cat "$results"/*.result | grep -q '^retried '; then
    echo "windows-smoke: tests that failed at first and passed when tried again:"
    cat "$results"/*.result | sed -n 's/^retried /    /p'
fi
echo "windows-smoke: the tests took $(($(date +%s) - start)) s"

# --- The screenshots this run's tests kept.
shots=$build/windows-screenshots
rm -rf "$shots"
mkdir -p "$shots"
find "$build/tests" -name '*.png' -newer "$stamp" -exec cp {} "$shots/" \;
echo "windows-smoke: $(find "$shots" -name '*.png' | wc -l) screenshots in $shots"
if [ $status -ne 0 ] || [ $failed -ne 0 ]; then
    echo "tests: $passed passed, $failed failed"
    fail "smoke tests failed"
fi
echo "tests: ${#smoke_tests[@]} passed, 0 failed"
