#!/usr/bin/env python3
"""Writes one resource of a 64-bit Windows program to standard output, read
from its resource section as the loader finds it: the first language of
TYPE/ID. Exit status 1 when the program has no such resource.
usage: pe_resource.py FILE TYPE ID"""
import struct
import sys


def main(path, rtype, rid):
    data = open(path, "rb").read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        return 1
    sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    if struct.unpack_from("<H", data, optional)[0] != 0x20B:  # PE32+
        return 1
    resource_rva = struct.unpack_from("<I", data, optional + 112 + 2 * 8)[0]
    table = optional + optional_size

    def file_offset(rva):
        for i in range(sections):
            size, address, _, raw = struct.unpack_from("<IIII", data, table + 40 * i + 8)
            if address <= rva < address + size:
                return rva - address + raw
        raise ValueError("address outside every section")

    root = file_offset(resource_rva)

    def entries(directory):
        named, numbered = struct.unpack_from("<HH", data, directory + 12)
        for i in range(named + numbered):
            yield struct.unpack_from("<II", data, directory + 16 + 8 * i)

    def child(directory, wanted):
        for name, target in entries(directory):
            if wanted is None or (not name & 0x80000000 and name == wanted):
                return target
        return None

    level = root
    for wanted in (rtype, rid, None):
        target = child(level, wanted)
        if target is None:
            return 1
        level = root + (target & 0x7FFFFFFF)
    rva, size = struct.unpack_from("<II", data, level)
    start = file_offset(rva)
    sys.stdout.buffer.write(data[start:start + size])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], int(sys.argv[2]), int(sys.argv[3])))
