#!/usr/bin/env python3
"""Lists the functions that a 64-bit Windows program exports, one a line (by name,
or as "#ordinal" for one exported by ordinal alone), for scripts/windows-smoke.sh:
a program exports nothing, and an entry here is a library's function that the
link marked for export.

Usage: pe-exports.py PROGRAM
"""
import struct
import sys

from pe_file import PeFile


def main():
    program = PeFile(sys.argv[1])
    rva, size = program.directories[0]
    if size == 0:
        return 0
    at = program.offset_of(rva)
    if at is None:
        raise ValueError('the export directory lies outside the file')
    base, functions, names, _, names_rva, ordinals_rva = struct.unpack_from(
        '<16xIIIIII', program.data, at)
    named = set()
    for i in range(names):
        name_rva = struct.unpack_from('<I', program.data, program.offset_of(names_rva + 4 * i))[0]
        name_at = program.offset_of(name_rva)
        print(program.data[name_at:program.data.index(b'\0', name_at)].decode('ascii', 'replace'))
        named.add(struct.unpack_from('<H', program.data, program.offset_of(ordinals_rva + 2 * i))[0])
    functions_rva = struct.unpack_from('<I', program.data, at + 28)[0]
    for i in range(functions):
        address = struct.unpack_from('<I', program.data, program.offset_of(functions_rva + 4 * i))[0]
        if address and i not in named:
            print(f'#{base + i}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
