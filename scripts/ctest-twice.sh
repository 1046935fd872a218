#!/usr/bin/env bash
# Runs every test case of the build folder $1 (or those whose names the regular
# expression $3 matches). ctest runs each test program as one or two batches
# (tests/CMakeLists.txt), and each batch tries a test case that fails once more,
# alone (tests/support/gtest-batch.py).
# Two lanes: the batches labelled "serial" (their tests need the focus, send input,
# move the cursor or read the screen) run one at a time on a display, and all
# others with $2 jobs. When ZM_SERIAL_DISPLAY and ZM_SERIAL_PREFIX name a display
# and a Wine prefix of their own, the serial lane runs there while the other lane
# runs: nothing else then shares its focus, its cursor or its Wine server. Without
# them it runs after the other lane. When ZM_SERIAL_DISPLAYS (separated by blanks)
# and ZM_SERIAL_PREFIXES (by colons) name several, the serial batches run on all
# of them at once, one batch a display, and those that print one at a time: the
# printers' jobs all land in one folder.
# A test that passes only the second time still passes the run, since a stall in
# Wine's own process start can fail any test, but it is listed at the end with the
# output of its first failure: such a test is a fault to find.
# ZM_LEAVE_OUT_LABEL names a ctest label whose tests are left out (the Windows
# build's wine-lane-only, tests/CMakeLists.txt).
# Ends with the line "tests: N passed, N failed", counting test cases; exits
# non-zero when any failed.
set -uo pipefail
build=$(cd "${1:?usage: ctest-twice.sh BUILD JOBS [REGEX]}" && pwd)
jobs=${2:-1}
only=${3:-all}
tmp=$build/Testing/Temporary
mkdir -p "$tmp"

serial_env=()
if [ -n "${ZM_SERIAL_DISPLAY:-}" ]; then
    serial_env=(env DISPLAY="$ZM_SERIAL_DISPLAY" WINEPREFIX="$ZM_SERIAL_PREFIX"
        ZM_TEST_WINEPREFIX="$ZM_SERIAL_PREFIX")
fi
# The batches pick their tests by name: a batch with none to run ends at once.
if [ "$only" = all ]; then
    unset ZM_BATCH_REGEX
else
    export ZM_BATCH_REGEX=$only
fi
export ZM_BATCH_RESULTS=$tmp/batches
rm -rf "$ZM_BATCH_RESULTS"
mkdir -p "$ZM_BATCH_RESULTS"

leave_out=${ZM_LEAVE_OUT_LABEL:+|$ZM_LEAVE_OUT_LABEL}

# The displays of the serial lane as ctest resources (tests/CMakeLists.txt): ctest
# gives each serial batch one, and tests/support/gtest-batch.py runs it there.
read -r -a slots <<<"${ZM_SERIAL_DISPLAYS:-}"
serial_jobs=1
if [ ${#serial_env[@]} -gt 0 ] && [ ${#slots[@]} -gt 1 ]; then
    serial_jobs=${#slots[@]}
    ids=$(for i in "${!slots[@]}"; do printf '{"id": "%s", "slots": 1}\n' "$i"; done | paste -sd,)
    printf '{"version": {"major": 1, "minor": 0}, "local": [{"display": [%s], %s}]}\n' \
        "$ids" '"printer": [{"id": "0", "slots": 1}]' >"$tmp/serial-displays.json"
    serial_env+=(ZM_SERIAL_SLOTS="$serial_jobs")
fi

run_lane() { # serial or parallel
    local args=(--test-dir "$build" --output-on-failure)
    if [ "$1" = serial ]; then
        [ -z "$leave_out" ] || args+=(-LE "^(${leave_out#|})\$")
        [ "$serial_jobs" -eq 1 ] || args+=(--resource-spec-file "$tmp/serial-displays.json")
        "${serial_env[@]}" ctest "${args[@]}" -L '^serial$' -j "$serial_jobs" >"$tmp/Serial.out" 2>&1
    else
        ctest "${args[@]}" -LE "^(serial$leave_out)\$" -j "$jobs" 2>&1 | tee "$tmp/Parallel.out"
    fi
}

# Each program lists its tests when ctest starts and keeps the list: done here,
# before the lanes, so that two runs never write those lists at once.
ctest --test-dir "$build" -N >/dev/null

: >"$tmp/Parallel.out"
: >"$tmp/Serial.out"
if [ ${#serial_env[@]} -gt 0 ]; then
    run_lane serial &
    pid=$!
    run_lane parallel
    wait "$pid"
else
    run_lane parallel
    run_lane serial
fi
echo "== the serial lane"
cat "$tmp/Serial.out"

# The batches' counts; a batch that ended without its count (a program not built
# or not listed, a batch stopped by ctest) is one failure.
passed=0
failed=0
shopt -s nullglob
results=("$ZM_BATCH_RESULTS"/*.result)
for result in "${results[@]}"; do
    count=$(sed -n 's/^passed //p' "$result")
    passed=$((passed + ${count:-0}))
    failed=$((failed + $(grep -c '^failed ' "$result")))
done
# ctest's list of the batches that failed in the end: "  12 - NAME (Failed)".
failed_batches() {
    sed -s -n '/The following tests FAILED:/,/^[^[:space:]]/ s/^[[:space:]]*[0-9]\+ - \([^ ]*\) .*/\1/p' \
        "$tmp/Parallel.out" "$tmp/Serial.out"
}
uncounted=()
while read -r batch; do
    [ -z "$batch" ] || [ -f "$ZM_BATCH_RESULTS/$batch.result" ] || uncounted+=("$batch")
done < <(failed_batches)
failed=$((failed + ${#uncounted[@]}))
if [ $((passed + failed)) -eq 0 ]; then
    echo "test: no test ran" >&2
    echo "tests: 0 passed, 1 failed"
    exit 1
fi
if [ ${#uncounted[@]} -gt 0 ]; then
    echo
    echo "== batches that ended without their tests' results: ${uncounted[*]}"
fi
if [ "$failed" -gt 0 ]; then
    echo
    echo "== tests that failed:"
    cat "${results[@]}" /dev/null | sed -n 's/^failed /    /p'
fi
retried=$(cat "${results[@]}" /dev/null | grep -c '^retried ')
if [ "$retried" -gt 0 ]; then
    echo
    echo "== $retried tests failed at first and passed when tried again:"
    cat "${results[@]}" /dev/null | sed -n 's/^retried \(.*\)/---- \1, its first failure:/p; s/^| //p'
fi
echo "tests: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
