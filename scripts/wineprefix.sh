#!/usr/bin/env bash
# Makes the Wine prefix given as $1 ready for the program and its tests, once:
# the prefix itself, Wine's own TrueType fonts in C:\windows\Fonts (without them
# "Marlett" and "Tahoma" resolve to another face), and frames drawn by Wine itself
# (X11 driver "Managed" = "N"), which Xvfb needs since it has no window manager,
# and the identifiers of the ALSA devices that the tests play on.
# Safe to call from several processes at once: the first one builds, the others wait.
set -euo pipefail
prefix=${1:?usage: wineprefix.sh PREFIX}
# Started as wine-run starts programs, without address-space randomisation.
WINE=(setarch "$(uname -m)" -R /usr/lib/wine/wine64)
WINESERVER=/usr/lib/wine/wineserver

mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
[ -f "$prefix/.ready" ] && exit 0

export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# wineboot's status says little (it fails for a service it cannot start, and the
# prefix is fine); a prefix without its registry, which the server writes as it
# ends, was not made.
"${WINE[@]}" wineboot --init >"$prefix.boot.log" 2>&1 || true
fonts="$prefix/drive_c/windows/Fonts"
mkdir -p "$fonts"
cp -f /usr/share/wine/fonts/*.ttf "$fonts/"
"${WINE[@]}" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
# Wine's ALSA driver gives each device an identifier the first time a process
# looks for it and stores it here, unless one is stored: test programs that
# first play at once in a new prefix each store their own, and one whose
# identifier another has overwritten fails to open the device. Stored now,
# they are the same for every program.
alsa_devices='HKCU\Software\Wine\Drivers\winealsa.drv\devices'
"${WINE[@]}" reg add "$alsa_devices\0,default" /v guid /t REG_BINARY /d 7a3e1c905b2d4f6e8a91c4d2e6f0b318 /f >/dev/null 2>&1
"${WINE[@]}" reg add "$alsa_devices\1,default" /v guid /t REG_BINARY /d 7a3e1c905b2d4f6e8a91c4d2e6f0b319 /f >/dev/null 2>&1
"$WINESERVER" -w
if [ ! -f "$prefix/system.reg" ] || [ ! -d "$prefix/drive_c/windows" ]; then
    echo "wineprefix: wineboot did not make the prefix $prefix; its output:" >&2
    sed 's/^/    /' "$prefix.boot.log" >&2
    "$WINESERVER" -k >/dev/null 2>&1 || true
    exit 1
fi
rm -f "$prefix.boot.log"
touch "$prefix/.ready"
