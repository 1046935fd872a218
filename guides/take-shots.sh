#!/usr/bin/env bash
# take-shots.sh BUILD FOLDER TOOL: the user guides' screenshots of the build's
# program, taken by TOOL (tests/tools/GuideShots.cpp), into FOLDER.
# The program runs on an X display of its own (Xvfb, 1024 x 768) and in a Wine
# prefix of its own, BUILD/guides/wineprefix, whose user is "Dana": the pictures
# show her name where the program shows the user's, and folders of her PC, not
# the build's, the tests' or the machine's own user. Its sound goes to ALSA's
# null device.
set -euo pipefail
build=$1
out=$2
tool=$3
root=$(cd "$(dirname "$0")/.." && pwd)
WINESERVER=/usr/lib/wine/wineserver
prefix=$build/guides/wineprefix
export USER=Dana LOGNAME=Dana
bash "$root/scripts/wineprefix.sh" "$prefix"

xvfb=""
cleanup() {
    WINEPREFIX=$prefix "$WINESERVER" -k >/dev/null 2>&1 || true
    [ -z "$xvfb" ] || kill "$xvfb" >/dev/null 2>&1 || true
}
trap cleanup EXIT
# A free display: another program may take a number between the look and the
# start, so a server that does not come up makes way for the next number.
display=""
for n in $(seq 240 299); do
    [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ] || continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 50); do
        [ -e "/tmp/.X11-unix/X$n" ] && break
        kill -0 "$xvfb" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$xvfb" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
        display=":$n"
        break
    fi
    xvfb=""
done
[ -n "$display" ] || { echo "take-shots: no X display could be started" >&2; exit 1; }

export DISPLAY=$display WINEPREFIX=$prefix ZM_TEST_WINEPREFIX=$prefix WINEDEBUG=-all
export ALSA_CONFIG_PATH=$root/guides/null-sound.asoundrc PULSE_SERVER=unix:/nonexistent
# A server of this prefix left by a run that was stopped holds another display.
"$WINESERVER" -k >/dev/null 2>&1 || true
rm -rf "$out" "$out.part"
mkdir -p "$out.part"
if ! timeout 900 "$build/wine-test" "$tool" "Z:$(echo "$out.part" | tr '/' '\\')" \
    >"$out.log" 2>&1; then
    cat "$out.log" >&2
    echo "take-shots: the screenshots could not be taken (log: $out.log)" >&2
    exit 1
fi
mv "$out.part" "$out"
