#!/usr/bin/env bash
# Sets up the machine, builds everything and runs all tests headless, those of
# the Wine build and of the Windows build side by side: Xvfb is started for the
# windows under test and stopped at the end, with the Wine servers. Ends with the
# line "tests: N passed, N failed", counting both builds' tests.
# For a developer on a shared machine: ZM_JOBS sets the build's and the tests'
# jobs (default: one a core), ZM_TEST_REGEX runs only the tests it matches.
# The Windows build's lane runs every test with four jobs or more, and with
# fewer only the part that fits beside the Wine lane in CI's time on two cores
# (tests/CMakeLists.txt); ZM_WINDOWS_LANE=whole or =part chooses.
set -euo pipefail
trap 'echo "test: stopped by a failure at line $LINENO" >&2' ERR
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZM_BUILD_DIR:-$root/build}
WINESERVER=/usr/lib/wine/wineserver
# What the displays and the Wine servers printed as they started.
logs=$build/Testing/Temporary/start

bash "$root/scripts/setup.sh"
bash "$root/scripts/check-format.sh"
/usr/bin/python3 "$root/scripts/check-wings.py" "$root"
bash "$root/scripts/configure.sh" "$build"
bash "$root/scripts/wineprefix.sh" "$build/wineprefix"
rm -rf "$logs"
mkdir -p "$logs"

# Two lanes, side by side: the Wine build's tests, and the same tests built as
# Windows programs, followed by the Windows package's smoke test. The Windows
# lane is skipped with a test filter, unless the filter names it ("windows").
windows_lane=no
if [ -z "${ZM_TEST_REGEX:-}" ] || [[ "${ZM_TEST_REGEX}" == *windows* ]]; then
    windows_lane=yes
fi
win_build=${ZM_WIN_BUILD_DIR:-$root/build-win64}

# Each lane has displays of its own, so that tests never meet a desktop's windows
# or the other lane's focus: one for the tests that run side by side, one for
# those that need the focus, the cursor or the screen to themselves; each display
# with a Wine prefix and server of its own.
xvfb_pids=()
next_display=90
start_display() { # the variable to set to the display started
    local n
    for n in $(seq "$next_display" 140); do
        if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
            local log=$logs/xvfb-$n.log waited=0
            Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$log" 2>&1 &
            xvfb_pids+=($!)
            next_display=$((n + 1))
            # Up when its socket is there; one that ended says why in its log. A
            # busy machine may take seconds to bring it up.
            while [ ! -e "/tmp/.X11-unix/X$n" ]; do
                if ! kill -0 "${xvfb_pids[-1]}" 2>/dev/null || [ "$waited" -ge 60 ]; then
                    echo "test: the X display :$n did not start (Xvfb :$n, waited $waited s); its output:" >&2
                    sed 's/^/    /' "$log" >&2
                    exit 1
                fi
                sleep 1
                waited=$((waited + 1))
            done
            printf -v "$1" ':%s' "$n"
            return
        fi
    done
    echo "test: no free X display" >&2
    exit 1
}
# The serial tests mostly wait on timers and input, so each lane runs them on
# several displays at once (ZM_SERIAL_SLOTS, default 3), each with its prefix:
# one at a time on two cores, the Wine lane's serial tests took 18 minutes, the
# other tests of both lanes 11.
serial_slots=${ZM_SERIAL_SLOTS:-3}
start_serial_slots() { # the build folder; sets slot_displays and slot_prefixes
    local i slot_display
    slot_displays=()
    slot_prefixes=()
    for i in $(seq 1 "$serial_slots"); do
        start_display slot_display
        slot_displays+=("$slot_display")
        slot_prefixes+=("$1/wineprefix-serial$([ "$i" -eq 1 ] || echo "$i")")
    done
}
# The environment of a lane's serial tests: the first slot's display and prefix,
# and all of them for scripts/ctest-twice.sh to share out.
serial_lane_env() {
    local joined
    joined=$(printf ':%s' "${slot_prefixes[@]}")
    serial_env=(ZM_SERIAL_DISPLAY="${slot_displays[0]}" ZM_SERIAL_PREFIX="${slot_prefixes[0]}"
        ZM_SERIAL_DISPLAYS="${slot_displays[*]}" ZM_SERIAL_PREFIXES="${joined#:}")
}
start_display display
start_serial_slots "$build"
serial_displays=("${slot_displays[@]}")
serial_prefixes=("${slot_prefixes[@]}")
serial_lane_env
wine_serial_env=("${serial_env[@]}")
# A prefix of its own, with its server, for a second copy of the program that a
# test runs beside its own (tests/support/PeerPrefix.h): another server, as
# another user's or machine's copy over a shared folder is. Both lanes use it.
peer_prefix=$build/wineprefix-peer
prefixes=("$build/wineprefix" "${serial_prefixes[@]}" "$peer_prefix")
if [ $windows_lane = yes ]; then
    start_display win_display
    start_serial_slots "$win_build"
    win_serial_displays=("${slot_displays[@]}")
    win_serial_prefixes=("${slot_prefixes[@]}")
    serial_lane_env
    win_serial_env=("${serial_env[@]}")
    win_prefix=$win_build/wineprefix
    prefixes+=("$win_prefix" "${win_serial_prefixes[@]}")
fi
export WINEPREFIX=$build/wineprefix WINEDEBUG=-all DISPLAY=$display ZM_PEER_WINEPREFIX=$peer_prefix
export "${wine_serial_env[@]}"

# A printer for each lane's printing tests: a CUPS server of the lane's own whose
# default queue, a CUPS-PDF one, writes each job as a PDF into the lane's
# $ZM_PRINT_OUT. Started before any Wine program, since Wine reads the printers
# when a prefix's first program uses them.
cups_dirs=()
cups_queues=()
cups_pids=()
start_printer() { # a display of the lane, the folder its jobs go to
    local dir queue=zm${1#:} pid
    dir=$(mktemp -d /tmp/zm-cups.XXXXXX)
    rm -rf "$2"
    if pid=$(bash "$root/scripts/cups-pdf.sh" start "$dir" "$queue" "$2"); then
        cups_dirs+=("$dir")
        cups_queues+=("$queue")
        cups_pids+=("$pid")
        printer_env=(CUPS_SERVER="$dir/cups.sock" ZM_PRINT_OUT="$2")
    else
        rm -rf "$dir"
        printer_env=()
        echo "test: no CUPS-PDF printer could be set up; the printing tests will fail" >&2
    fi
}
cleanup() {
    local prefix i
    for prefix in "${prefixes[@]}"; do
        WINEPREFIX=$prefix "$WINESERVER" -k >/dev/null 2>&1 || true
    done
    kill "${xvfb_pids[@]}" >/dev/null 2>&1 || true
    for i in "${!cups_pids[@]}"; do
        bash "$root/scripts/cups-pdf.sh" stop "${cups_dirs[$i]}" "${cups_queues[$i]}" \
            "${cups_pids[$i]}" || true
    done
}
trap cleanup EXIT
start_printer "$display" "$build/print-out"
[ ${#printer_env[@]} -eq 0 ] || export "${printer_env[@]}"
win_env=()
if [ $windows_lane = yes ]; then
    start_printer "$win_display" "$win_build/print-out"
    win_env=(DISPLAY="$win_display" WINEPREFIX="$win_prefix" ZM_TEST_WINEPREFIX="$win_prefix"
        "${win_serial_env[@]}" "${printer_env[@]}")
    # The tests that the Windows lane leaves to the Wine lane (tests/CMakeLists.txt)
    # where the whole suite twice does not fit: on two cores, with both lanes
    # whole, the tests were not half done after thirty minutes.
    windows_part=${ZM_WINDOWS_LANE:-}
    if [ -z "$windows_part" ]; then
        windows_part=part
        [ "${ZM_JOBS:-$(nproc)}" -lt 4 ] || windows_part=whole
    fi
    if [ "$windows_part" = whole ]; then
        echo "test: the Windows lane runs the whole suite"
    else
        win_env+=(ZM_LEAVE_OUT_LABEL=wine-lane-only)
        echo "test: the Windows lane leaves the tests labelled wine-lane-only to the Wine lane"
    fi
fi

# One server for each prefix for the whole run: each test program then starts in a
# tenth of a second instead of bringing up Wine's services again. A first program
# must run alone after its server starts: a burst of first programs can hang in
# Wine's own start-up. The prefixes are made and started side by side, since
# making one mostly waits.
# A step of a start, named in its log before it runs; the log's last such line
# names the step that failed.
step() { # what the step does, its command
    local what=$1 status=0
    shift
    echo "== $what: $*"
    "$@" || status=$?
    [ "$status" -eq 0 ] || echo "== that step failed with status $status"
    return "$status"
}
start_server_once() { # a prefix, the display of its tests, the lane's environment
    local prefix=$1 on=$2
    shift 2
    step "making the prefix" bash "$root/scripts/wineprefix.sh" "$prefix" || return
    WINEPREFIX=$prefix "$WINESERVER" -k >/dev/null 2>&1 || true # one left by an earlier run
    step "starting its server" env WINEPREFIX="$prefix" "$WINESERVER" -p || return
    # A first program that hangs in Wine's start-up is ended, and the start tried again.
    step "running a first program on display $on" env "$@" WINEPREFIX="$prefix" \
        ZM_TEST_WINEPREFIX="$prefix" DISPLAY="$on" \
        timeout -k 10 "$first_program_s" "$build/wine-run" cmd.exe /c exit
}
# On a loaded machine a fresh prefix's wineboot or first program can fail or run
# past its time; such a start is tried again from a stopped server, and the one
# that never succeeds is named, with its steps' output.
first_program_s=180
start_server() { # a prefix, the display of its tests, the lane's environment
    local prefix=$1 on=$2 log attempt tries=3
    log=$logs/start-$(basename "$(dirname "$prefix")")-$(basename "$prefix").log
    for attempt in $(seq 1 "$tries"); do
        if start_server_once "$@" >"$log" 2>&1; then
            return 0
        fi
        WINEPREFIX=$prefix "$WINESERVER" -k >/dev/null 2>&1 || true
        if [ "$attempt" -lt "$tries" ]; then
            echo "test: starting the Wine prefix $prefix on display $on failed" \
                "($(grep '^== ' "$log" | tail -n 2 | tr '\n' ' ')); trying again" >&2
            sleep $((attempt * 5))
        fi
    done
    echo "test: the Wine prefix $prefix (display $on) could not be started in $tries tries;" \
        "the last try's steps and output:" >&2
    sed 's/^/    /' "$log" >&2
    return 1
}
starting=()
start_server "$WINEPREFIX" "$display" &
starting+=($!)
start_server "$peer_prefix" "$display" &
starting+=($!)
for i in "${!serial_prefixes[@]}"; do
    start_server "${serial_prefixes[$i]}" "${serial_displays[$i]}" &
    starting+=($!)
done
if [ $windows_lane = yes ]; then
    start_server "$win_prefix" "$win_display" "${win_env[@]}" &
    starting+=($!)
    for i in "${!win_serial_prefixes[@]}"; do
        start_server "${win_serial_prefixes[$i]}" "${win_serial_displays[$i]}" "${win_env[@]}" &
        starting+=($!)
    done
fi
start_failed=0
for pid in "${starting[@]}"; do
    wait "$pid" || start_failed=1
done
[ "$start_failed" -eq 0 ] || { echo "test: stopped: a Wine prefix could not be started (above)" >&2; exit 1; }

# Both builds first, so that the lanes then run side by side: every test program
# of the Windows build is built, and the package.
bash "$root/scripts/build.sh" "$build"
lanes=$build/Testing/Temporary/lanes
mkdir -p "$lanes"
: >"$lanes/windows.out"
if [ $windows_lane = yes ]; then
    win_start=$(date +%s)
    bash "$root/scripts/windows.sh" "$win_build" 2>&1 | tee "$lanes/windows-build.out" ||
        windows_lane=failed
    echo "the Windows build took $(($(date +%s) - win_start)) s"
fi

start=$(date +%s)
status=0
# The Windows lane runs the build's unit tests as Windows programs; its output
# follows the Wine lane's.
win_pid=
if [ $windows_lane = yes ]; then
    (
        lane_status=0
        env "${win_env[@]}" bash "$root/scripts/ctest-twice.sh" "$win_build" \
            "${ZM_JOBS:-$(nproc)}" all >"$lanes/windows.out" 2>&1 || lane_status=$?
        echo "the Windows lane took $(($(date +%s) - start)) s" >>"$lanes/windows.out"
        exit $lane_status
    ) &
    win_pid=$!
fi
bash "$root/scripts/ctest-twice.sh" "$build" "${ZM_JOBS:-$(nproc)}" "${ZM_TEST_REGEX:-all}" |
    tee "$lanes/wine.out" || status=$?
echo "the Wine lane took $(($(date +%s) - start)) s"
# The Windows program driven end to end by the Wine build's tests, on the Wine
# lane's serial display, once that lane is done with it and with the build
# folder's screenshots and ctest's lists.
: >"$lanes/windows-smoke.out"
if [ $windows_lane = yes ]; then
    bash "$root/scripts/windows-smoke.sh" "$build" "$win_build/ZelMoxel-win64.zip" 2>&1 |
        tee "$lanes/windows-smoke.out" || status=1
fi
if [ -n "$win_pid" ]; then
    wait "$win_pid" || status=1
    echo "== the Windows lane"
    cat "$lanes/windows.out"
elif [ $windows_lane = failed ]; then
    status=1
fi
echo "tests took $(($(date +%s) - start)) s"

# One count over both lanes.
passed=0
failed=0
for lane in "$lanes"/wine.out "$lanes"/windows.out "$lanes"/windows-smoke.out; do
    while read -r _ p _ f _; do
        passed=$((passed + p))
        failed=$((failed + f))
    done < <(grep -E '^tests: [0-9]+ passed, [0-9]+ failed$' "$lane")
done
[ "$status" -eq 0 ] || [ "$failed" -gt 0 ] || failed=1
echo "tests: $passed passed, $failed failed"
exit $status
