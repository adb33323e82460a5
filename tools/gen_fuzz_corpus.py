#!/usr/bin/env python3
"""Writes the kept fuzz corpora under fuzz/corpus/ and the inputs of faults
still open under fuzz/pending/. Each input is small and shows one thing the
reader must handle. Run from anywhere; the output is committed."""
import os
import shutil
import struct
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fuzz")


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("latin-1")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def corpus(target, entries):
    folder = os.path.join(ROOT, "corpus", target)
    shutil.rmtree(folder, ignore_errors=True)
    for i, data in enumerate(entries):
        write(folder, "seed_%03d" % i, data)


def pending(target, entries):
    folder = os.path.join(ROOT, "pending", target)
    shutil.rmtree(folder, ignore_errors=True)
    for name, data in entries:
        write(folder, name, data)


# ---- regexpr: pattern NUL text
REGEXPR = [
    "a.*b\0axb", "a&b\0ax\nb", "\xab[0-9]+[!\xab\xbb]*\xbb\0x\xab" "12*\xbby",
    "ab|abc\0abcd", "b|abc\0abc", "a|a\0aa", "abc*\0ab abc abccc",
    "!a\0abcd", "!a\0aab", "$\0abc", "^b\0a\nb", "[\\s\\t\\n]+\0a \tb",
    "ABC\0xabcx", "[a-c]+\0xxABCabc", "a)b\0ab", "(ab)+c\0abababc",
    "(a|b)*c\0abbac", "x*\0abc", "a?\0bab", "[!a]+\0aabba", "^$\0a\n\nb",
    "\\b\\c\\e\\f\\n\\o\\r\\s\\t\0\x08\x1f\x1b\x0c\n\x1e\r \t",
    "[\x81-\x9f].\0a\x82\xa0z", "\x82\xa0+\0\x82\xa0\x82\xa0", "a\x81\0a\x81",
    "((a|b)&c)|d\0xxbyyc d", "!^a\0a\nba", "!(ab)\0abab", "a&!b\0ab ac",
    "[\0", "(ab\0ab", "^*\0a", "a|\0a", "*a\0a", "[b-a]\0a", "a\\\0a",
    "<[!>]*>\0t <b>bold</b> t", "...\0ab\ncd", ".+$\0one\ntwo",
    "(((((a)))))\0a", "[0-9]+\\.[0-9]*\0v1.25 and 3.",
]

# ---- the inputs of faults still being mended
PENDING_REGEXPR = [
    ("repro_2_cache", "a|!ab\0aba"),
    ("repro_2_group", "a|(!ab)b\0ab"),
    ("repro_3_optional", "a?b+c\0babc"),
]


def main():
    corpus("regexpr", REGEXPR)
    pending("regexpr", PENDING_REGEXPR)
    return 0


if __name__ == "__main__":
    sys.exit(main())
