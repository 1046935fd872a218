#!/usr/bin/env bash
# Runs every ctest test of the build folder $1 (or those that the ctest regular
# expression $3 matches); ctest tries each test that fails once more
# (--repeat until-pass:2).
# Two lanes: the tests labelled "serial" (they need the focus, send input, move the
# cursor or read the screen) run one at a time, and all others with $2 jobs. When
# ZM_SERIAL_DISPLAY and ZM_SERIAL_PREFIX name a display and a Wine prefix of their
# own, the serial lane runs there while the other lane runs: nothing else then shares
# its focus, its cursor or its Wine server. Without them it runs after the other lane.
# A test that passes only the second time still passes the run, since a stall in
# Wine's own process start can fail any test, but it is listed at the end with the
# output of its first failure: such a test is a fault to find.
# ZM_LEAVE_OUT_LABEL names a ctest label whose tests are left out (the Windows
# build's wine-lane-only, tests/CMakeLists.txt).
# Ends with the line "tests: N passed, N failed"; exits non-zero when any failed.
set -uo pipefail
build=${1:?usage: ctest-twice.sh BUILD JOBS [REGEX]}
jobs=${2:-1}
only=${3:-all}
tmp=$build/Testing/Temporary
mkdir -p "$tmp"

serial_env=()
if [ -n "${ZM_SERIAL_DISPLAY:-}" ]; then
    serial_env=(env DISPLAY="$ZM_SERIAL_DISPLAY" WINEPREFIX="$ZM_SERIAL_PREFIX"
        ZM_TEST_WINEPREFIX="$ZM_SERIAL_PREFIX")
fi
filter=()
[ "$only" = all ] || filter=(-R "$only")

leave_out=${ZM_LEAVE_OUT_LABEL:+|$ZM_LEAVE_OUT_LABEL}

run_lane() { # serial or parallel
    local args=(--test-dir "$build" --repeat until-pass:2 --output-on-failure "${filter[@]}")
    if [ "$1" = serial ]; then
        [ -z "$leave_out" ] || args+=(-LE "^(${leave_out#|})\$")
        "${serial_env[@]}" ctest "${args[@]}" -L '^serial$' -j 1 >"$tmp/Serial.out" 2>&1
    else
        ctest "${args[@]}" -LE "^(serial$leave_out)\$" -j "$jobs" 2>&1 | tee "$tmp/Parallel.out"
    fi
}

# Test discovery runs every program once when ctest starts and caches its list:
# done here, before the lanes, so that two runs never write those lists at once.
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

# "100% tests passed, 0 tests failed out of 887": disabled tests are not counted,
# and a test tried twice counts once.
count() {
    local n
    n=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$1" | tail -1)
    echo "${n:-0}"
}
total=$(($(count "$tmp/Parallel.out") + $(count "$tmp/Serial.out")))
if [ "$total" -eq 0 ]; then
    echo "test: ctest ran no tests" >&2
    echo "tests: 0 passed, 1 failed"
    exit 1
fi
# ctest's list of the tests that failed in the end, by number: a name can hold
# blanks (a parameter's printed value, a typed test's type).
failed_numbers() {
    sed -s -n '/The following tests FAILED:/,/^[^[:space:]]/ s/^[[:space:]]*\([0-9]\+\) - .*/\1/p' \
        "$tmp/Parallel.out" "$tmp/Serial.out"
}
failed=$(failed_numbers | wc -l)

# ctest writes a line for each run of a test, "12/887 Test #12: NAME ..." for the
# first and "Test #12: NAME ..." for the second: a number on two lines that is not
# among the failed passed only when tried again.
result_numbers() {
    sed -n -E 's/^ *([0-9]+\/[0-9]+ +)?Test +#([0-9]+): .*/\2/p' "$tmp/Parallel.out" \
        "$tmp/Serial.out"
}
retried=$(result_numbers | sort -n | uniq -d | grep -v -x -F -f <(failed_numbers))
if [ -n "$retried" ]; then
    echo
    echo "== $(echo "$retried" | wc -l) tests failed at first and passed when tried again:"
    while read -r number; do
        cat "$tmp/Parallel.out" "$tmp/Serial.out" | awk -v n="$number" '
            /^ *([0-9]+\/[0-9]+ +)?Test +#[0-9]+: / {
                if (f) exit
                f = ($0 ~ ("Test +#" n ":"))
                if (f) print "---- its first failure"
            }
            /^ *Start +[0-9]+: / || /tests passed, / { if (f) exit }
            f'
    done <<<"$retried"
fi
echo "tests: $((total - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
