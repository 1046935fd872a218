"""Reads a 64-bit Windows program (PE32+) for the smoke check's scripts: its
sections, data directories and DLL characteristics, and the file offsets of its
addresses."""
import struct


class PeFile:
    def __init__(self, path):
        with open(path, 'rb') as program:
            self.data = program.read()
        pe = struct.unpack_from('<I', self.data, 0x3C)[0]
        if self.data[pe:pe + 4] != b'PE\0\0':
            raise ValueError('no PE program')
        count, optional_size = struct.unpack_from('<H12xH', self.data, pe + 6)
        optional = pe + 24
        if struct.unpack_from('<H', self.data, optional)[0] != 0x20B:
            raise ValueError('no 64-bit PE program')
        # IMAGE_DLLCHARACTERISTICS_* bits, such as 0x8000 (terminal-server aware).
        self.dll_characteristics = struct.unpack_from('<H', self.data, optional + 70)[0]
        directories = struct.unpack_from('<I', self.data, optional + 108)[0]
        # (address, size) of each data directory: 0 exports, 2 resources, ...
        self.directories = [struct.unpack_from('<II', self.data, optional + 112 + 8 * i)
                            for i in range(directories)]
        # (name, address, virtual size, file size, file offset, flags)
        self.sections = []
        table = optional + optional_size
        for i in range(count):
            name, virtual_size, rva, raw_size, raw_at, flags = struct.unpack_from(
                '<8sIIII12xI', self.data, table + 40 * i)
            self.sections.append((name.rstrip(b'\0').decode(), rva, max(virtual_size, raw_size),
                                  raw_at, raw_size, flags))

    def section_at(self, rva):
        for section in self.sections:
            if section[1] <= rva < section[1] + section[2]:
                return section
        return None

    def offset_of(self, rva):
        """The file offset of an address, or None where the file holds no byte of it."""
        section = self.section_at(rva)
        if section is None or rva - section[1] >= section[4]:
            return None
        return section[3] + rva - section[1]
