#!/usr/bin/env python3
"""Writes the kept corpora of the alignment readers (align.ini, align.dct,
.STT) under fuzz/corpus/. Each input is small and shows one thing the
reader must handle. Run from anywhere; the output is committed."""
import os
import shutil
import struct
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fuzz")


def corpus(target, entries):
    folder = os.path.join(ROOT, "corpus", target)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for i, data in enumerate(entries):
        if isinstance(data, str):
            data = data.encode("latin-1")
        with open(os.path.join(folder, "seed_%03d" % i), "wb") as f:
            f.write(data)


# ---- align.ini: the first line names the file format
OPTIONS = ("[Confirmation]\nProbability=60\nAllSteps=1\nJoin=0\nMove=0\n[Options]\nEnableDict=1\n"
           "UseVandelixDict=0\nEnableMove=0\nAccStat=0\nUseStat=1\n[LCoeff]\nEquals=50\nTranslations=50\n"
           "WordsNum=20\nByteCount=10\n[GroupImportance]\nType1=100\nType2=50\n")
INI = [
    "HTML\n",
    "HTML\n" + OPTIONS,
    "HTML\n" + OPTIONS + "[CodeWords - HTML]\np=80 0 1\nb=20 0 7\na=50 1 6\n<p>x<b>y</b><a href>\n",
    "HTML\n[Markers - HTML]\nTable=90 1 4\nHeading=100 0 2\n|Table(2) |FMT - Heading x\n",
    "HTML\n[Symbols - HTML]\n&nbsp;=(\n&amp;=&\nwo&nbsp;rd\n",
    "X\n[CodeWords - X]\nab=50 1 0\n[Symbols - X]\nabc=2\n[Generals - X]\nFullTags=1\nAttrEnd=;>\nabQ;abc\n",
    "X\n[Generals - X]\nFullTags=1\n[CodeWords - X]\n=50 0 0\n",
    "HTML\n[Confirmation]\nProbability=150\n",
    "HTML\n[Confirmation]\nProbability=abcdefgh\nAllSteps=0\n",
    "HTML\n[Confirmation]\nProbability=-5\nAllSteps=2\nJoin=99999\n",
    "HTML\n[LCoeff]\nEquals=101\n",
    "HTML\n[LCoeff]\nWordsNum=200\nByteCount=201\n",
    "HTML\n[GroupImportance]\nType3=-1\n",
    "HTML\n[GroupImportance]\nType8=4294967396\n",
    "HTML\n[CodeWords - HTML]\np=101 0 1\n",
    "HTML\n[CodeWords - HTML]\np=50 0 9\n",
    "HTML\n[CodeWords - HTML]\np=50 0 -1\n",
    "HTML\n[CodeWords - HTML]\np=\n",
    "HTML\n[CodeWords - HTML]\np=70\nq=70 1\nr=x 1 1\n",
    "HTML\n[Markers - HTML]\nM=50 0 9\n",
    "HTML\n[Symbols - HTML]\n&x;=s\n",
    "HTML\n[Symbols - HTML]\n&x;= \n",
    "HTML\n[CodeWords - HTML]\nB=80 0 0\nb=10 0 0\nB=20 0 0\n<B><b>\n",
    "HTML\r\n[Confirmation]\r\nProbability=42\r\n[CodeWords - HTML]\r\nbr=40 0 1\r\n",
    "HTML\n; comment\n[Confirmation\nProbability=7\n[]\n=\n==\n[CodeWords - HTML]\n  spaced key  =  5 1 1  \n",
    "HTML\n[CodeWords - HTML]\n" + "".join("k%d=%d 0 %d\n" % (i, i % 101, i % 9) for i in range(300)),
    "HTML\n[CodeWords - HTML]\n" + "x" * 300 + "=5 0 0\n<" + "x" * 300 + ">\n",
    "HTML\n[Confirmation]\nProbability=5\r6\n",
    "\n[CodeWords - ]\na=1 1 1\n",
    "HTML\n[Generals - HTML]\nFullTags=1\nAttrEnd=" + "q" * 200 + "\n[CodeWords - HTML]\nq=1 1 1\n",
    "HTML\n\x00\xff[\x00]\n\x00=\x00\n",
]

# ---- align.dct
DCT = [
    "",
    "; only a comment [T]\n",
    "[T]\nENG \"house\" \"home\"\nDEU \"Haus\"\n\n[S]\nENG \"s\"\nDEU \"en\"\n",
    "[T] device\nDEU \"Ger\xe4t*\"\nENG \"device*\"\nFRA \"appareil*\"\n",
    "[T]\nENG \"a\"\nDE",
    "[T]\nENG \"a\" \"b",
    "[T]\n;xx \"a\"\n",
    "[T]\nENG \"a\nb\"\n",
    "[T]\r\nENG \"a\"\r\nDEU \"b\"\r\n\r\n",
    "[T]\nENG \"" + "x" * 62 + "\"\n",
    "[T]\nENG \"" + "x" * 63 + "\"\n",
    "[T]\nENG \"a\" \"b\" \"c\" \"d\"\nENG \"e\"\n",
    "[T]\nENG \"\" \"a\"\n",
    "[T]\nENG \"a\"\n DEU \"b\"\n",
    "[X]\n",
    "[t]\n",
    "ok\n[",
    "[T]\n" + "".join("L%cX \"t\"\n" % chr(65 + i) for i in range(16)),
    "[T]\n" + "".join("L%cX \"t\"\n" % chr(65 + i) for i in range(15)),
    "[S]\nENG \"ic\"\nDEU \"ik\"\n\n[T]\nENG \"music\"\nDEU \"Musik\"\nmusic Musik\n",
    "[S]\nENG \"s\"\nDEU \"s\" \"e\"\n\n",
    "[S]\nENG \"" + "q" * 30 + "\"\nDEU \"" + "z" * 40 + "\"\n\n" + "a" * 33 + "q" * 30,
    "[T]\nENG \"CAT*\"\nDEU \"KATZE*\"\n\n(Cats) 1. Katzen \xab" "1\xbb",
    "[T]\nENG \"a\x00b\"\n\x00\x00\x00 \"\x00\"\n",
    "[T]\n\n\n[S]\n\n",
    "[T]\n\xe4\xf6\xfc \"\xe4rger\"\n\xc4\xd6\xdc \"\xc4RGER\"\n",
    "[T]\nENG \"*\"\nDEU \"*\"\n\n* * *",
    "[T]\nENG\nDEU\"\"\"\"\"\"\n",
]


# ---- .STT: 800 bytes, magic 9134
def stt(word_means, word_counts, byte_means, byte_counts, reserved=b"\0" * 28, version=1, magic=9134):
    return (struct.pack("<HH", magic, version) + reserved + struct.pack("<101h", *word_means) +
            struct.pack("<101h", *word_counts) + struct.pack("<91h", *byte_means) + struct.pack("<91h", *byte_counts))


WM = [(i + 1) * 100 for i in range(100)] + [1000]
BM = [(i + 1) * 200 for i in range(50)] + [i * 100 - 3900 for i in range(50, 90)] + [1000]
DEFAULTS = stt(WM, [2] * 101, BM, [2] * 91)
STT = [
    DEFAULTS,
    DEFAULTS + b"tail",
    stt(WM, [2] * 101, BM, [2] * 91, reserved=bytes(range(28)), version=7),
    stt([32767] * 101, [32767] * 101, [32767] * 91, [32767] * 91),
    stt([-32768] * 101, [-1] * 101, [-32768] * 91, [0] * 91),
    stt([0] * 101, [0] * 101, [0] * 91, [0] * 91),
    stt([i * 311 - 15000 for i in range(101)], [i for i in range(101)], [32767 - i * 501 for i in range(91)],
        [i for i in range(91)]),
    DEFAULTS[:799],
    DEFAULTS[:32],
    DEFAULTS[:2],
    DEFAULTS[:1],
    b"",
    struct.pack("<H", 0x1234) + DEFAULTS[2:],
    struct.pack("<H", 0x2334) + DEFAULTS[2:],
    b"\xae\x23",
    b"\x23\xae" + DEFAULTS[2:],
    b"\xff" * 800,
]


def main():
    corpus("align_ini", INI)
    corpus("align_dct", DCT)
    corpus("align_stt", STT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
