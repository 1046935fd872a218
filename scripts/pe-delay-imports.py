#!/usr/bin/env python3
"""Lists the functions that a 64-bit Windows program imports by delay load, one
"dll function" a line (the DLL in lower case), for scripts/windows-smoke.sh.

objdump lists only the import directory. The delay-import libraries that
dlltool makes (zm_delay_load_on_windows in CMakeLists.txt) leave the PE header's
delay-import directory empty and keep each DLL's descriptor in the code, so a
stripped program is searched for them: eight 32-bit words whose first says the
addresses are relative, whose second addresses the DLL's name, whose third a
handle in a writable section, and whose fourth and fifth the address and name
tables in the import section.

Usage: pe-delay-imports.py PROGRAM
"""
import re
import struct
import sys

from pe_file import PeFile


def main():
    program = PeFile(sys.argv[1])
    data, sections = program.data, program.sections
    section_at, offset_of = program.section_at, program.offset_of

    def text_at(rva):
        at = offset_of(rva)
        if at is None:
            return None
        end = data.find(b'\0', at, at + 256)
        return data[at:end].decode('ascii', 'replace') if end > at else None

    writable = 0x80000000
    found = set()
    for section in sections:
        if section[0] != '.text':
            continue
        start, end = section[3], section[3] + section[4] - 32
        for match in re.finditer(b'\1\0\0\0', data[start:end]):
            at = start + match.start()
            if at % 4:
                continue
            _, name_rva, handle_rva, iat_rva, int_rva = struct.unpack_from('<5I', data, at)
            dll = text_at(name_rva)
            handle_in = section_at(handle_rva)
            iat_in, int_in = section_at(iat_rva), section_at(int_rva)
            if (dll is None or not re.fullmatch(r'[\w.-]+\.(dll|drv)', dll, re.I)
                    or handle_in is None or not handle_in[5] & writable or iat_in is None
                    or int_in is None or iat_in[0] != '.idata' or int_in[0] != '.idata'):
                continue
            entry = offset_of(int_rva)
            while entry is not None:
                thunk = struct.unpack_from('<Q', data, entry)[0]
                if thunk == 0:
                    break
                if not thunk >> 63:
                    function = text_at((thunk & 0x7FFFFFFF) + 2)
                    if function:
                        found.add(f'{dll.lower()} {function}')
                entry += 8
    for line in sorted(found):
        print(line)
    return 0


if __name__ == '__main__':
    sys.exit(main())
