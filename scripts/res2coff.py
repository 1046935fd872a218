#!/usr/bin/env python3
"""Turns a compiled resource file (.res) into an x86-64 COFF object holding the
same resources in a .rsrc section, for the mingw-w64 linker.

The resource scripts are compiled by one compiler for both builds, so that the
Windows program carries exactly the resources the tests run against. mingw's
windres cannot take that file over: it reparses each resource it knows and
writes toolbars in a layout of its own, and its own compiler differs from ours
in dialog fonts, languages and version data.

Usage: res2coff.py input.res output.o
"""
import struct
import sys

IMAGE_FILE_MACHINE_AMD64 = 0x8664
IMAGE_REL_AMD64_ADDR32NB = 3
# Initialised data, readable, 4-byte aligned.
RSRC_CHARACTERISTICS = 0x00000040 | 0x40000000 | 0x00300000
IMAGE_SYM_CLASS_STATIC = 3


def read_name(data, offset):
    """A type or name of a resource header: an id (int) or a text (str)."""
    if struct.unpack_from("<H", data, offset)[0] == 0xFFFF:
        return struct.unpack_from("<H", data, offset + 2)[0], offset + 4
    chars = []
    while True:
        (unit,) = struct.unpack_from("<H", data, offset)
        offset += 2
        if unit == 0:
            return "".join(chars), offset
        chars.append(chr(unit))


def read_res(path):
    """The resources of a .res file as {type: {name: {language: (bytes, codepage)}}}."""
    data = open(path, "rb").read()
    tree = {}
    offset = 0
    while offset + 8 <= len(data):
        data_size, header_size = struct.unpack_from("<II", data, offset)
        if header_size < 16 or offset + header_size + data_size > len(data):
            sys.exit(f"res2coff: {path}: damaged resource header at offset {offset}")
        rtype, field = read_name(data, offset + 8)
        name, field = read_name(data, field)
        field = (field + 3) & ~3
        _, _, language, _, _ = struct.unpack_from("<IHHII", data, field)
        body = data[offset + header_size : offset + header_size + data_size]
        # The file starts with an empty entry that only marks the format.
        if not (rtype == 0 and name == 0 and data_size == 0):
            tree.setdefault(rtype, {}).setdefault(name, {})[language] = body
        offset = (offset + header_size + data_size + 3) & ~3
    return tree


def sorted_keys(level):
    """Named entries first, in the order of their UTF-16 units, then ids ascending,
    as the loader's binary search expects."""
    names = sorted((k for k in level if isinstance(k, str)), key=lambda s: s.encode("utf-16-le"))
    ids = sorted(k for k in level if isinstance(k, int))
    return names + ids


def build_section(tree):
    """The .rsrc section's bytes and the offsets of the data RVAs to relocate."""
    # Directory tables first (root, types' tables, names' tables), then name
    # strings, then data entries, then the data itself.
    tables = []  # (level dict, depth)

    def collect(level, depth):
        tables.append((level, depth))
        if depth < 2:
            for key in sorted_keys(level):
                collect(level[key], depth + 1)

    collect(tree, 0)
    table_offsets = []
    offset_of_table = {}
    offset = 0
    for level, _ in tables:
        table_offsets.append(offset)
        offset_of_table[id(level)] = offset
        offset += 16 + 8 * len(level)
    strings = {}
    for level, _ in tables:
        for key in level:
            if isinstance(key, str) and key not in strings:
                strings[key] = offset
                offset += 2 + 2 * len(key)
    offset = (offset + 3) & ~3
    leaves = [body for level, depth in tables if depth == 2 for body in
              (level[k] for k in sorted_keys(level))]
    entries_offset = offset
    offset += 16 * len(leaves)
    data_offsets = []
    for body in leaves:
        offset = (offset + 7) & ~7
        data_offsets.append(offset)
        offset += len(body)
    section = bytearray(offset)

    leaf_index = 0
    for (level, depth), table_offset in zip(tables, table_offsets):
        keys = sorted_keys(level)
        named = sum(1 for k in keys if isinstance(k, str))
        struct.pack_into("<IIHHHH", section, table_offset, 0, 0, 0, 0, named, len(keys) - named)
        entry = table_offset + 16
        for key in keys:
            name_field = 0x80000000 | strings[key] if isinstance(key, str) else key
            if depth < 2:
                target = 0x80000000 | offset_of_table[id(level[key])]
            else:
                target = entries_offset + 16 * leaf_index
                leaf_index += 1
            struct.pack_into("<II", section, entry, name_field, target)
            entry += 8
    for text, string_offset in strings.items():
        units = text.encode("utf-16-le")
        struct.pack_into("<H", section, string_offset, len(units) // 2)
        section[string_offset + 2 : string_offset + 2 + len(units)] = units
    relocations = []
    for index, (body, data_offset) in enumerate(zip(leaves, data_offsets)):
        entry = entries_offset + 16 * index
        struct.pack_into("<IIII", section, entry, data_offset, len(body), 0, 0)
        relocations.append(entry)
        section[data_offset : data_offset + len(body)] = body
    return bytes(section), relocations


def write_coff(path, section, relocations):
    header_size = 20 + 40
    relocations_offset = header_size + len(section)
    symbols_offset = relocations_offset + 10 * len(relocations)
    out = bytearray()
    out += struct.pack("<HHIIIHH", IMAGE_FILE_MACHINE_AMD64, 1, 0, symbols_offset, 2, 0, 0)
    out += struct.pack("<8sIIIIIIHHI", b".rsrc", 0, 0, len(section), header_size,
                       relocations_offset, 0, len(relocations), 0, RSRC_CHARACTERISTICS)
    out += section
    for offset in relocations:
        # The data entry's address becomes the section's RVA plus its offset.
        out += struct.pack("<IIH", offset, 0, IMAGE_REL_AMD64_ADDR32NB)
    # Symbol 0: the section itself, with its auxiliary record.
    out += struct.pack("<8sIhHBB", b".rsrc", 0, 1, 0, IMAGE_SYM_CLASS_STATIC, 1)
    out += struct.pack("<IHHIHB3x", len(section), len(relocations), 0, 0, 0, 0)
    out += struct.pack("<I", 4)  # an empty string table
    with open(path, "wb") as f:
        f.write(out)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    tree = read_res(sys.argv[1])
    section, relocations = build_section(tree)
    write_coff(sys.argv[2], section, relocations)


if __name__ == "__main__":
    main()
