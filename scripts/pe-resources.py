#!/usr/bin/env python3
"""Tells what Windows shows of a 64-bit Windows program, for
scripts/windows-smoke.sh: its version resource and the icon it is shown with.

    file-version 1.0.14.0                 (the fixed part's numbers)
    product-version 1.0.14.0
    string CompanyName Brennix            (the first string table's texts)
    icon 128 SHA256                       (the lowest icon group: its id, and a
                                           digest of its images, in any order)

With --ico, the digest of the images of an .ico file, as "icon SHA256".

Usage: pe-resources.py PROGRAM | pe-resources.py --ico FILE.ico
"""
import hashlib
import struct
import sys

from pe_file import PeFile

RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16


def resources_of(program):
    """{type id: {name id: data}} of the resources named by number, first language each."""
    rva, size = program.directories[2] if len(program.directories) > 2 else (0, 0)
    if size == 0:
        return {}
    root = program.offset_of(rva)
    data = program.data

    def entries(directory):
        named, numbered = struct.unpack_from('<12xHH', data, root + directory)
        for i in range(named + numbered):
            name, target = struct.unpack_from('<II', data, root + directory + 16 + 8 * i)
            if not name >> 31:
                yield name, target

    def first_leaf(target):
        while target >> 31:
            target = next(iter(entries(target & 0x7FFFFFFF)), (0, None))[1]
            if target is None:
                return None
        data_rva, data_size = struct.unpack_from('<II', data, root + target)
        at = program.offset_of(data_rva)
        return data[at:at + data_size]

    found = {}
    for kind, names in entries(0):
        if names >> 31:
            found[kind] = {name: first_leaf(target)
                           for name, target in entries(names & 0x7FFFFFFF)}
    return found


def version_block(data, at):
    """(key, value, children, length) of a block of a version resource."""
    length, value_length, kind = struct.unpack_from('<HHH', data, at)
    end = at + 6
    while data[end:end + 2] != b'\0\0':
        end += 2
    key = data[at + 6:end].decode('utf-16-le')
    start = (end + 2 + 3) & ~3
    size = value_length * 2 if kind == 1 else value_length
    value = data[start:start + size]
    children = []
    child = (start + size + 3) & ~3
    while child < at + length:
        block = version_block(data, child)
        children.append(block)
        child = (child + block[3] + 3) & ~3
    return key, value, children, length


def print_version(data):
    key, fixed, children, _ = version_block(data, 0)
    if key != 'VS_VERSION_INFO' or struct.unpack_from('<I', fixed)[0] != 0xFEEF04BD:
        raise ValueError('no version resource')
    file_ms, file_ls, product_ms, product_ls = struct.unpack_from('<8xIIII', fixed)
    for name, high, low in (('file', file_ms, file_ls), ('product', product_ms, product_ls)):
        print(f'{name}-version {high >> 16}.{high & 0xFFFF}.{low >> 16}.{low & 0xFFFF}')
    for key, _, tables, _ in children:
        if key == 'StringFileInfo' and tables:
            for name, text, _, _ in tables[0][2]:
                print('string', name, text.decode('utf-16-le').rstrip('\0'))


def digest(images):
    """The resource compiler lists a group's images in an order of its own."""
    sha = hashlib.sha256()
    for image in sorted(images):
        sha.update(image)
    return sha.hexdigest()


def ico_digest(path):
    with open(path, 'rb') as ico:
        data = ico.read()
    count = struct.unpack_from('<4xH', data)[0]
    images = []
    for i in range(count):
        size, at = struct.unpack_from('<8xII', data, 6 + 16 * i)
        images.append(data[at:at + size])
    return digest(images)


def main():
    if sys.argv[1] == '--ico':
        print('icon', ico_digest(sys.argv[2]))
        return 0
    resources = resources_of(PeFile(sys.argv[1]))
    for data in resources.get(RT_VERSION, {}).values():
        print_version(data)
        break
    groups = resources.get(RT_GROUP_ICON, {})
    if groups:
        shown = min(groups)
        group = groups[shown]
        count = struct.unpack_from('<4xH', group)[0]
        icons = resources.get(RT_ICON, {})
        ids = [struct.unpack_from('<12xH', group, 6 + 14 * i)[0] for i in range(count)]
        print('icon', shown, digest(icons.get(i, b'') for i in ids))
    return 0


if __name__ == '__main__':
    sys.exit(main())
