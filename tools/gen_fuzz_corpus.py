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


# ---- carriage_frames: records of (u16 length, frame body); 'R' + raw stream
def _ref(kind, ident):
    return kind << 16 | ident


def _frame(kind, message, target, wparam=0, lparam=0, high=0, result=0, block_size=0,
           app=b"", topic=b"", payload=b"", seq=5):
    body = struct.pack("<BBHIIIiIiIHHI", 1, kind, message, seq, target, wparam, lparam, high,
                       result, block_size, len(app), len(topic), len(payload))
    return body + app + topic + payload


def _rec(*bodies):
    return b"".join(struct.pack("<H", len(b)) + b for b in bodies)


SEND, POST, REPLY = 1, 2, 3
W, X, Y = _ref(2, 1), _ref(2, 2), _ref(2, 3)
PEER = _ref(1, 0x0C01)
OWN_BLOCK = _ref(5, 1)
PEER_BLOCK = _ref(4, 0x0D01)
BCAST = _ref(3, 0xFFFF)
ROW = struct.pack("<HHH", 0xC001, 8, 3) + b"Tor\0" + b"\x84\x04\x04\0"

CARRIAGE_FRAMES = [
    _rec(_frame(POST, 0x440D, W, PEER)),                                     # TLM_STOP
    _rec(_frame(POST, 0x4413, W, PEER, high=OWN_BLOCK, block_size=100, payload=b"Haus\0")),
    _rec(_frame(POST, 0x4413, W, PEER, high=OWN_BLOCK, block_size=100, payload=b"x" * 101)),
    _rec(_frame(POST, 0x4402, W, PEER, lparam=1, high=PEER_BLOCK, block_size=0xFFF6, payload=ROW)),
    _rec(_frame(POST, 0x4402, W, PEER, lparam=1, high=PEER_BLOCK, block_size=0xFFF7, payload=ROW)),
    _rec(_frame(POST, 0x4413, W, PEER, high=PEER_BLOCK, block_size=4093, payload=b"a\0")),
    _rec(_frame(POST, 0x4413, X, PEER)),
    _rec(_frame(POST, 0x4413, Y, PEER)),
    _rec(_frame(POST, 0x4404, W, 0)),                                        # TLM_LINKCLOSED
    _rec(_frame(POST, 0x440D, W, X)),
    _rec(_frame(SEND, 0x440C, W, PEER)),                                     # TLM_RESUME sent
    _rec(_frame(SEND, 0x4413, W, PEER)),                                     # post-only sent
    _rec(_frame(SEND, 0x03E0, BCAST, PEER, app=b"Vandelix", topic=b"CorvaneTerminologyImport")),
    _rec(_frame(SEND, 0x03E0, BCAST, PEER, app=b"Van\0delix")),
    _rec(_frame(SEND, 0x03E4, W, _ref(1, 0x0C02), app=b"Vandelix", topic=b"BackgroundSearch")),
    _rec(_frame(SEND, 0x03E4, W, PEER, lparam=0x00020001)),
    _rec(_frame(POST, 0x4477, W, 1)),                                        # TLM_SPELLGRANT
    _rec(_frame(POST, 0x4477, W, PEER)),
    _rec(_frame(POST, 0x4451, W, PEER, lparam=1)),                           # TLM_IMPORTFILE answer
    _rec(_frame(POST, 0x4451, W, PEER, lparam=0x00010001)),
    _rec(_frame(POST, 0x0010, W, PEER)),                                     # WM_CLOSE
    _rec(_frame(POST, 0x440F, W, PEER)),                                     # the editor's own
    _rec(_frame(REPLY, 0, 0, seq=1)),
    _rec(_frame(REPLY, 0, 0, seq=99, block_size=4, payload=b"abcd")),
    _rec(_frame(POST, 0x440D, W, PEER, result=3)),
    _rec(_frame(POST, 0x440D, W, PEER)[:30]),
    _rec(_frame(POST, 0x440D, W, PEER) + b"extra"),
    _rec(b"\x02" + _frame(POST, 0x440D, W, PEER)[1:]),
    _rec(_frame(POST, 0x4402, W, PEER, high=PEER_BLOCK, block_size=200, payload=b"a\0"),
         _frame(POST, 0x4402, W, PEER, high=PEER_BLOCK, block_size=100, payload=b"b\0"),
         _frame(POST, 0x4413, W, PEER, high=OWN_BLOCK, block_size=100, payload=b"c\0")),
    _rec(_frame(POST, 0x4400, W, PEER, high=W)),
    _rec(_frame(SEND, 0x4400, W, PEER, high=_ref(1, 0x0C03))),
    _rec(_frame(SEND, 0x4400, W, PEER, lparam=0x00050000)),
    b"R" + struct.pack("<I", 0x7FFFFFFF) + b"\1\2\3",
    b"R" + struct.pack("<I", 3) + b"abc",
    b"R" + struct.pack("<I", 40) + _frame(POST, 0x440D, W, PEER)[:20],
    b"",
]


def main():
    corpus("regexpr", REGEXPR)
    pending("regexpr", PENDING_REGEXPR)
    corpus("carriage_frames", CARRIAGE_FRAMES)
    return 0


if __name__ == "__main__":
    sys.exit(main())
