#!/usr/bin/env python3
"""Writes src/kelbrin/casetables.cpp, the literal case tables of the library.

Run once by hand when a table must change; the output is committed and the
build never runs this script. Each code-page table is that code page's own
upper-case mapping (byte -> character -> simple upper case -> byte, kept when
the upper case is not a single character of the same code page), followed by
the entries the sort order of stored texts depends on, listed below.

Usage: tools/gen_casetables.py [output path]
"""
import pathlib
import sys

# Entries that differ from the plain code-page mapping.
UPPER_EXCEPTIONS = {
    "cp1252": {0x9E: 0x9E, 0xDE: 0xFE, 0xFE: 0xFE},
    "cp1250": {0xDE: 0xFE, 0xFE: 0xFE},
    "cp1251": {0xDE: 0xFE, 0xFE: 0xFE},
    "cp1253": {0xB5: 0xB5, 0xF2: 0xF2, 0xC0: 0xDA, 0xE0: 0xDB},
    "cp1258": {0x9A: 0x8A, 0xDE: 0xFE},
}
LOWER_EXCEPTIONS = {0xFE: 0xDE}

TABLES = [
    # (C++ name, codec, direction, exceptions)
    ("kBaseUpper", "cp1252", "upper", UPPER_EXCEPTIONS["cp1252"]),
    ("kBaseLower", "latin-1", "lower", LOWER_EXCEPTIONS),
    ("kUpper1250", "cp1250", "upper", UPPER_EXCEPTIONS["cp1250"]),
    ("kUpper1251", "cp1251", "upper", UPPER_EXCEPTIONS["cp1251"]),
    ("kUpper1253", "cp1253", "upper", UPPER_EXCEPTIONS["cp1253"]),
    ("kUpper1258", "cp1258", "upper", UPPER_EXCEPTIONS["cp1258"]),
]


def mapped_byte(b, codec, direction):
    try:
        ch = bytes([b]).decode(codec)
    except UnicodeDecodeError:
        return b  # undefined in the code page: no case
    other = ch.upper() if direction == "upper" else ch.lower()
    if len(other) != 1:
        return b  # no single-character case form
    try:
        out = other.encode(codec)
    except UnicodeEncodeError:
        return b  # case form outside the code page
    return out[0] if len(out) == 1 else b


def build(codec, direction, exceptions):
    table = [mapped_byte(b, codec, direction) for b in range(256)]
    for b, v in exceptions.items():
        table[b] = v
    return table


def emit(name, table):
    lines = [f"const unsigned char {name}[256] = {{"]
    for row in range(0, 256, 16):
        cells = ", ".join(f"0x{v:02X}" for v in table[row:row + 16])
        lines.append(f"    /* {row:02X} */ {cells},")
    lines.append("};")
    return "\n".join(lines)


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "src/kelbrin/casetables.cpp"
    parts = [
        "// Case tables of the library, indexed by the unsigned byte value.",
        "// Written by tools/gen_casetables.py; change the script, not this file.",
        '#include "kelbrin/casetables.h"',
        "",
        "namespace kb {",
        "",
    ]
    for name, codec, direction, exceptions in TABLES:
        parts.append(f"// {direction}-case mapping of {codec}")
        parts.append(emit(name, build(codec, direction, exceptions)))
        parts.append("")
    parts.append("}  // namespace kb")
    out.write_text("\n".join(parts) + "\n")


if __name__ == "__main__":
    main()
