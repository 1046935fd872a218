#!/usr/bin/env python3
"""Lists the DLL characteristics of a 64-bit Windows program by name, one a line
(an unnamed bit as "0x...."), for scripts/windows-smoke.sh: among them
"terminal-server-aware", without which a Remote Desktop Session Host runs the
program under its compatibility layer.

Usage: pe-characteristics.py PROGRAM
"""
import sys

from pe_file import PeFile

NAMES = {
    0x0020: 'high-entropy-va',
    0x0040: 'dynamic-base',
    0x0080: 'force-integrity',
    0x0100: 'nx-compat',
    0x0200: 'no-isolation',
    0x0400: 'no-seh',
    0x0800: 'no-bind',
    0x1000: 'appcontainer',
    0x2000: 'wdm-driver',
    0x4000: 'guard-cf',
    0x8000: 'terminal-server-aware',
}


def main():
    characteristics = PeFile(sys.argv[1]).dll_characteristics
    for bit in range(16):
        flag = 1 << bit
        if characteristics & flag:
            print(NAMES.get(flag, f'0x{flag:04x}'))
    return 0


if __name__ == '__main__':
    sys.exit(main())
