#!/usr/bin/env python3
"""Writes the resources named in a manifest ("<type> <id> <file>" per line,
paths relative to the manifest) as C++ arrays with the lookup table that
findEmbeddedResource answers from, for a compiler that has no .incbin."""
import os
import sys


def main():
    manifest, out = sys.argv[1], sys.argv[2]
    base = os.path.dirname(manifest)
    arrays, table = [], []
    with open(manifest, encoding="ascii") as lines:
        for line in lines:
            parts = line.split(None, 2)
            if len(parts) != 3 or not parts[0].isdigit():
                continue
            index = len(table)
            with open(os.path.join(base, parts[2].strip()), "rb") as f:
                data = f.read()
            body = ",".join(str(b) for b in data)
            arrays.append(f"alignas(16) const uint8_t kResource{index}[] = {{{body}}};\n")
            table.append(f"    {{{parts[0]}, {parts[1]}, kResource{index}, sizeof kResource{index}}},\n")
    text = (
        "// Generated from the resource manifest.\n"
        '#include "platform/common/embedded_resources.h"\n\nnamespace {\n'
        + "".join(arrays)
        + "struct Entry {\n    int type;\n    int id;\n    const uint8_t* data;\n    uint32_t size;\n};\n"
        + "const Entry kEntries[] = {\n" + "".join(table) + "};\n}  // namespace\n\n"
        + "int findEmbeddedResource(int type, int id, const uint8_t** data, uint32_t* size) {\n"
        + "    for (const Entry& e : kEntries) {\n"
        + "        if (e.type == type && e.id == id) {\n"
        + "            *data = e.data;\n            *size = e.size;\n            return 1;\n        }\n    }\n"
        + "    return 0;\n}\n"
    )
    with open(out + ".tmp", "w", encoding="ascii") as f:
        f.write(text)
    os.replace(out + ".tmp", out)


if __name__ == "__main__":
    main()
