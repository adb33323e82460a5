#!/usr/bin/env python3
"""Writes the kept fuzz corpora under fuzz/corpus/: generated seeds, and the
named inputs of faults found from outside (repro_*, new_*), kept so that none
comes back. Each input is small and shows one thing the reader must handle.
Run from anywhere; the output is committed."""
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


# After corpus() of the same target, which empties the folder.
def reproducers(target, entries):
    folder = os.path.join(ROOT, "corpus", target)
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
    # Letters whose lower-case form the lower table keeps as it is.
    "\x9f\0-\xff\x9f", "\x8a+\0\x9a\x8a\x9a", "\xff...\0\x9f\xd6\x9d\xf5\xff",
    # Groups that can match empty before the element that begins the match.
    "(a?)b\0xb", "(a*|c)b+\0xxbb", "(a?).|a", "((b?)|c)a\0xxa",
]

# ---- subst: flags search NUL replacement NUL text; flags: 1 regular
# elements, 2 exact case, 4/8 language type 1/-1, 16 escapes in the
# replacement, 32 the editor searches a regular expression, 64 the
# substitution expression (else the text)
def subst(flags, search, repl, text):
    return chr(flags) + search + "\0" + repl + "\0" + text


SUBST = [
    subst(2, "a", "o", "banana"), subst(2, "an", "anan", "banana"), subst(0, "A", "o", "BAnana"),
    subst(0, "AN", "x", "bAnan"), subst(2, "an", "", "banana"), subst(2, "aa", "a", "aaaa"),
    subst(2, "ab", "ba", "aabb"), subst(2, "x", "y", ""),
    subst(34, "$", ";", "a\nb"), subst(34, "^", ">", "ab\ncd"), subst(34, "x*", "-", "abc"),
    subst(34, "[0-9]+", "#", "a12b345"), subst(34, "!a", "x", "abcd"), subst(34, "a&b", "-", "axxb ab"),
    subst(67, "[\\s\\t\\n]+", "\\s", "a  \t b\n\nc "), subst(66, "<#1>", "#1", "<<a>>"),
    subst(67, "\x9b#0\x8b", "#0", "x\x9ba\x9bb\x8bc\x8by"), subst(66, "#(a)1#2b", "#2#1", "xaccb"),
    subst(67, "^#1$", "[#1]", "one\ntwo"), subst(67, "#(!a)1", "#1", "bab"), subst(67, "[\n]+", "-", "a\n\nb"),
    subst(66, "#(a)1#(b)2", "#2#1", "ab ab"), subst(66, "a\\#1", "\\#1", "a#1"), subst(66, "abc#", "x", "abc#"),
    subst(66, "#1abc", "", "abc"), subst(66, "a#1b#1c", "", "abc"), subst(67, "[a", "", "[a"),
    subst(66, "a[", "b", "a[a["), subst(2, "\x82\xa0", "x", "\x82\xa0\x82\xa0"),
    subst(6, "\x82\xa0", "y", "a\x82\xa0b"), subst(10, "\xff", "z", "\xff\x9f"),
    subst(67, "(a|b)+", "[]", "xxabba"), subst(67, "#(<[!>]*>)1", "", "t <b>x</b>"),
]

# ---- bookmarks: segments of the text (one byte), then the bookmarks file
def pairs(*words):
    return struct.pack("<%dH" % len(words), *words).decode("latin-1")


BOOKMARKS = [
    chr(5), chr(5) + pairs(2, 5, 0, 0, 4, 0), chr(3) + pairs(3, 200), chr(9) + pairs(9, 0, 1, 1),
    chr(2) + pairs(1, 2, 2), chr(2) + pairs(1, 2, 2) + "\x01", chr(0) + pairs(1, 0, 1, 1),
    chr(255) + pairs(255, 3, 256, 0, 100, 2), chr(4) + pairs(0xFFFF, 0xFFFF, 0x8000, 0x8000),
    chr(7) + pairs(*range(1, 41)), chr(1) + "\x01", chr(12) + pairs(12, 0, 13, 0, 0, 0, 11, 6, 11, 7),
    chr(6) + pairs(1, 0) * 30, chr(3) + pairs(2, 0xFFFF, 3, 0x7FFF),
]

# ---- profile: op section NUL key NUL value NUL file; op & 3: set the value,
# remove the key, remove the section, no write; op >> 2: the small buffer
def profile(op, section, key, value, text):
    return chr(op) + section + "\0" + key + "\0" + value + "\0" + text


INI = "[Paths]\r\nHome=/tmp/x\r\n; comment\r\nFonts = a b \r\n\r\n[Colors]\r\nText=0x000000\r\n"
PROFILE = [
    profile(0, "Paths", "Home", "/srv", INI), profile(1 | 4 * 3, "paths", "HOME", "", INI),
    profile(2, "Colors", "", "", INI), profile(3 | 4 * 10, "Paths", "Fonts", "", INI),
    profile(0, "New", "Key", " spaced value\t", INI), profile(0, "Paths", "Extra", "1", "[Paths]\nA=1\n"),
    profile(0, "S", "k", "v", ""), profile(0, "S", "k", "v", "no sections at all\n"),
    profile(0, "S", "k=x", "v", INI), profile(0, "S]", "k", "v", INI), profile(0, "S", "[k", "v", INI),
    profile(0, "S", ";k", "v", INI), profile(0, "S", "k", "line\nbreak", INI), profile(0, "", "k", "v", INI),
    profile(0, "A", "b", "c", "[A]\r\nb=old\r\nb=second\r\n[a]\r\nb=third\r\n"),
    profile(1, "A", "b", "", "[A]\nb=1\n[B]\nc=2"), profile(2, "A", "", "", "[A]\nb=1\n[B]\nc=2\n[A]\nd=3\n"),
    profile(0, "Num", "n", "-42", "[Num]\nn=123456\nm=+7x\n"), profile(3 | 4 * 1, "Num", "m", "", "[Num]\nm=+7x\n"),
    profile(0, "S", "k", "v", "[S\nk=open header\n"), profile(0, "S", "k", "v", "  [ S ]  \n  k  =  v  \n"),
    profile(0, "S", "other", "x", "[S]\r\nk=v\r\n"), profile(0, "T", "t", "", "[T]\nt=\n"),
    profile(3 | 4 * 5, "", "", "", "[One]\n[Two]\n[Three]\n[Four]\n"), profile(0, "Z", "z", "1", "\xef\xbb\xbf[Z]\nz=0\n"),
    profile(0, "S", "k", "v", "[S]\nk\x00x=1\n"),
    # A key and a section written twice, removed.
    profile(1, "A", "k", "", "[A]\nk=1\nx=0\nK=2\n[B]\nk=3\n"), profile(2, "a", "", "", "[A]\nx=0\n[B]\nk=3\n[a]\nk=4\n"),
]

# ---- resources: the text of a resource file
RESOURCES = [
    "[names]\nMain         accelerators 1\nPrintBox     dialog 1190 + language\n",
    "[strings]\n7     \"\xc3\x9cbersetzen\"\n1007  \"Translate\"\n",
    "[menu 1200]\npopup \"&Datei\" {\n  item 251 \"&\xc3\x96ffnen...\\tStrg+O\"\n  separator\n"
    "  item 260 \"&Beenden\" grayed\n}\n",
    "[dialog 1190]\nrect 40 40 160 60\nstyle WS_POPUP | WS_CAPTION | DS_MODALFRAME\ncaption \"Drucken\"\n"
    "control 200 static \"1\" 10 10 40 8 SS_RIGHT\n"
    "control 2   button \"Abbrechen\" 55 40 50 14 BS_DEFPUSHBUTTON | WS_TABSTOP\n",
    "[accelerators 1]\nCtrl+VK_ADD   405\nAlt+Shift+T   311\nAlt+\"x\" 12\nShift+VK_F24 1\n",
    "[files]\nicon 1 \"icons/app.ico\"\nbitmap \"Logo\" \"img/logo.bmp\"\ncursor 5 \"/abs.cur\"\n"
    "bitmap 6 \"../up.bmp\"\n",
    "[strings]\n1 \"a\"\n1 \"twice\"\n70000 \"too big\"\n-1 \"negative\"\n",
    "[strings]\n2 \"escapes \\\\ \\\" \\t \\n \\x41 \\x00\"\n3 \"open\n",
    "[menu \"Popup\"]\nitem 1 \"&&Both\" checked break\nitem 2 \"x\" barbreak disabled\npopup \"p\" {\n"
    "popup \"q\" {\nitem 3 \"deep\"\n}\n}\n",
    "[menu 5]\npopup \"never closed\" {\nitem 1 \"x\"\n",
    "[dialog 7]\ncontrol -1 edit \"\" 0 0 10 10 ES_AUTOHSCROLL | ~WS_VISIBLE\n",
    "[dialog 8]\nrect 0 0 1 1\nfont 8 \"Helv\"\nclass \"OwnDialog\"\ncontrol 3 \"OwnCtl\" \"t\" 1 2 3 4 0x50010000\n",
    "[dialog 9]\nrect 0 0\nstyle NO_SUCH_STYLE\n",
    "[unknown]\nx\n[names\n[menu]\n[dialog #12]\n",
    "; only a comment\n\n   \t\n", "[strings] ; comment after a header\n4 \"x\" ; and here\n",
    "[names]\nA menu 1\nA dialog 1\na menu 2\n#B menu 3\nC wrongkind 4\n",
    "[accelerators 2]\nCtrl+\"x\" 1\nVK_NOPE 2\nCtrl+Alt+Shift+Z 3\n\"\" 4\n",
    "[strings]\r\n10 \"crlf\"\r\n", "[strings]\n11 \"\xe2\x82\xac euro\"\n12 \"\xe4\xb8\x80 not 1252\"\n",
    "[strings]\n13 \"\xff\xfe bad utf-8\"\n", "[menu 0x10]\nitem 0xFFFF \"hex\"\n}\n",
    "[dialog 10]\nrect 1 1 1 1\ncontrol 1 button \"a\" 1 1 1 1 BS_PUSHBUTTON | | WS_TABSTOP\n",
]

# ---- tagclass: section NUL tag NUL vostrel.ini
def tagclass(section, tag, ini):
    return section + "\0" + tag + "\0" + ini


VOSTREL = ("[Markup]\r\nBold=1 <b>\r\nItalic=0 <I>\r\nAny tag=0 <[!>]*>\r\n\r\n"
           "[RTF]\nGroup=1 \\{[!}]*\\}\nControl=1\t\\\\[a-z]+\n")
TAGCLASS = [
    tagclass("Markup", "<b>", VOSTREL), tagclass("markup", "<i>", VOSTREL), tagclass("Markup", "<span>", VOSTREL),
    tagclass("RTF", "{\\b}", VOSTREL), tagclass("RTF", "\\par", VOSTREL), tagclass("Missing", "<b>", VOSTREL),
    tagclass("", "<b>", VOSTREL), tagclass("Mark", "<b>", VOSTREL), tagclass("M", "x", "[M]\nNoEquals\nE=\nF=1\nG=1 [\n"),
    tagclass("M", "ab", "[M]\nBoth=1 a|b\nFollowed=1 a&b\n[N]\nOther=1 ab\n"),
    tagclass("M", "x", "[M]\n==1 x\nName=with=eq=1 x\n"), tagclass("M", "x", "[M]\n   Padded = 1 x   \n"),
    tagclass("M", "\x1c", "[M]\nCtl=1 \x1c\n"), tagclass("M", "x", "[M]\nNul=1 x\x00y\n"),
    tagclass("M", "x", "[M\nOpen=1 x\n"), tagclass("M", "", "[M]\nEmpty=1 x*\n"),
    tagclass("M", "xxx", "[M]\r\nR=1 x+\r"), tagclass("M", "x", ""), tagclass("M", "x", "[M]"),
]

# ---- bitmap: a bitmap file
def bmp(width, height, bits, pixels, colours=None, compression=0, bits_at=None, info=40, used=0):
    palette = b""
    if bits <= 8:
        colours = colours if colours is not None else [(i * 37 % 256, i * 91 % 256, i * 53 % 256) for i in range(1 << bits)]
        palette = b"".join(bytes([b, g, r, 0]) for (r, g, b) in colours)
    head_size = 14 + info + len(palette)
    at = head_size if bits_at is None else bits_at
    info_bytes = struct.pack("<IiiHHIIiiII", info, width, height, 1, bits, compression, len(pixels), 2835, 2835,
                             used, 0) + b"\0" * (info - 40)
    head = b"BM" + struct.pack("<IHHI", head_size + len(pixels), 0, 0, at)
    return (head + info_bytes + palette + pixels).decode("latin-1")


def rows(width, height, bits, seed=1):
    stride = ((width * bits + 31) // 32) * 4
    return bytes((seed * 7 + i * 13) % 256 for i in range(stride * abs(height)))


BITMAP = [
    bmp(4, 4, 24, rows(4, 4, 24)), bmp(3, 2, 24, rows(3, 2, 24)), bmp(5, -3, 32, rows(5, 3, 32)),
    bmp(8, 2, 1, rows(8, 2, 1)), bmp(9, 3, 1, rows(9, 3, 1)), bmp(7, 3, 4, rows(7, 3, 4)),
    bmp(6, 6, 8, rows(6, 6, 8)), bmp(2, 2, 8, rows(2, 2, 8), colours=[(255, 0, 0), (0, 255, 0)], used=2),
    bmp(4, 4, 24, rows(4, 4, 24)[:-1]), bmp(0, 4, 24, b""), bmp(4, 0, 24, b""), bmp(-4, 4, 24, rows(4, 4, 24)),
    bmp(16385, 1, 1, rows(16385, 1, 1)), bmp(4, 4, 16, rows(4, 4, 16)), bmp(4, 4, 24, rows(4, 4, 24), compression=1),
    bmp(4, 4, 24, rows(4, 4, 24), bits_at=1 << 30), bmp(2, 2, 24, rows(2, 2, 24), info=64),
    bmp(2, 2, 8, rows(2, 2, 8), used=300), bmp(1, -0x80000000, 24, b""), "BM" + "\0" * 20, "XX" + "\0" * 60, "",
]

# ---- txtfile: flags options file; flags: 1 segmented, 2/4 marker kind
# (pair, notebook, dictionary), 8/16 the name (TEXT.DEU, NOTES, my.text.enu,
# DRAFT.TX$), 32/64 the language type (0, 1, -1, 2), 128 tag patterns;
# options: 1 a cut-off save's temporary lies beside the text
def fixture(path):
    with open(os.path.join(ROOT, "..", "tests", "engine", "fixtures", path), "rb") as f:
        return f.read().decode("latin-1")


def txt(flags, text, options=0):
    return chr(flags) + chr(options) + text


SEG, NOTEBOOK, DICT, TAGS = 1, 2, 4, 128
GUIDE_ENU, GUIDE_DEU, GUIDE_CTRL = fixture("pair/GUIDE.ENU"), fixture("pair/GUIDE.DEU"), fixture("ctrl/GUIDE.DEU")
TXTFILE = [
    txt(SEG, GUIDE_ENU), txt(SEG | TAGS, GUIDE_DEU), txt(SEG | TAGS, GUIDE_CTRL), txt(0, GUIDE_ENU),
    txt(SEG | 8, GUIDE_DEU), txt(SEG | 16, GUIDE_DEU), txt(SEG | 24, GUIDE_DEU), txt(SEG | 32, GUIDE_DEU),
    txt(SEG | 64 | TAGS, GUIDE_DEU), txt(SEG | 96, GUIDE_DEU), txt(TAGS, "line <b>one</b>\r\nline two\r\n"),
    txt(SEG | NOTEBOOK, "Note one[1]Note two[2]\r\nrest"), txt(SEG | DICT | TAGS, "entry\x10x\x11[A]word\x1c\xe4[B]"),
    txt(SEG, ""), txt(0, ""), txt(SEG, "\x1d"), txt(SEG, "no marker at all"), txt(SEG, "\xab\xbb\xab" "1\xbb\xab"),
    txt(SEG, "a\xab" "12345678901234567890\xbb"), txt(SEG, "x\xab" "1*+~!\xbby\xab" "2#?\xbb"),
    txt(SEG, "lone opener \xab" "1 never closed " + "z" * 300), txt(SEG, "cr alone\rlf alone\ncrlf\r\n"),
    txt(SEG, "nul\x00inside\xab" "1\xbb"), txt(0, "nul\x00inside\r\n"), txt(SEG, "\x1dctrl\x1e" "1\x1f\x1e" "2~\x1f"),
    txt(SEG | 32, "\x82\xa0\x82\xa2\xab" "1\xbb\x8a"), txt(32, "\x82\xa0\r\n\x8a"), txt(SEG, "\x9bnested \x9bruns\x8b\x8b\xab" "1\xbb"),
    txt(SEG, "\xab" "1\xbb" * 40), txt(0, "\r\n" * 40), txt(SEG, "y" * 5000 + "\xab" "1\xbb"),
    txt(SEG | TAGS, "<unclosed tag\xab" "1\xbb<b>x</b>"), txt(0, "trailing cr\r"), txt(SEG, "x\xab" "1\xbb\r\n\r\n"),
]

# ---- editwalk: flags text NUL steps; flags 1: code page 932. Three words
# place held positions, then each step is a protection byte, an operation
# byte and the operation's words and bytes (see fuzz/editwalk.cpp).
def walk(flags, text, steps):
    return chr(flags) + text + "\0" + steps


def random_steps(seed, n):
    state = seed
    out = []
    for _ in range(n):
        state = (state * 1103515245 + 12345) % (1 << 31)
        out.append(chr((state >> 16) & 0xFF))
    return "".join(out)


WALK_TEXTS = [
    GUIDE_ENU, GUIDE_DEU, GUIDE_CTRL, "Heat the <b>oven</b>.\xab" "1\xbb Mix well.\xab" "2+\xbb\r\nServe.\xab" "3\xbb",
    "", "one segment only", "a\x1cb\x1cc\xab" "1~\xbb\x9brun\x8b\xab" "2!\xbb",
]
EDITWALK = [walk(0, t, random_steps(seed, 40 + 20 * seed)) for seed, t in enumerate(WALK_TEXTS)]
EDITWALK += [walk(1, "\x82\xa0\x82\xa2 kana\xab" "1\xbb\x8b\x40x\xab" "2\xbb", random_steps(seed, 120)) for seed in (11, 12)]
EDITWALK += [walk(0, GUIDE_DEU, random_steps(seed, 300)) for seed in range(20, 32)]
EDITWALK += [walk(1, "ab\x8a\x41cd\xab" "1\xbb", random_steps(seed, 200)) for seed in range(40, 46)]
# A marker inside a run, renumbered by a new first marker; a number with a
# leading zero that already reads as its segment's.
EDITWALK += [walk(0, "\x9bbba\xab" "1\x8b\xbb", "\0" * 6 + "\x01\x05\x00\x00\x00"),
             walk(0, "\xab" "2\xbb\xab" "03\xbb", "\0" * 6 + "\x01\x05\x00\x00\x00")]

# ---- the inputs of faults still being mended
REPRODUCERS_REGEXPR = [
    ("repro_2_cache", "a|!ab\0aba"),
    ("repro_2_group", "a|(!ab)b\0ab"),
    ("repro_3_optional", "a?b+c\0babc"),
    # Also found by fuzzing, the same rule as 2: in language type 1 a search
    # from a trail byte is answered from a candidate cached by a search from
    # the character's lead byte, which stepped over the trail byte.
    ("new_cache_trail_byte", "(.a)*|~\0\x9a~"),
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
    reproducers("regexpr", REPRODUCERS_REGEXPR)
    corpus("carriage_frames", CARRIAGE_FRAMES)
    corpus("subst", SUBST)
    corpus("bookmarks", BOOKMARKS)
    corpus("profile", PROFILE)
    corpus("resources", RESOURCES)
    corpus("tagclass", TAGCLASS)
    corpus("bitmap", BITMAP)
    corpus("txtfile", TXTFILE)
    corpus("editwalk", EDITWALK)
    # No held positions moved; delete the lead byte at 2, then undo.
    reproducers("editwalk", [("repro_5_lead_before_lf", walk(1, "ab\x8a", "\0" * 6 + "\x01\x03\x02\x00" + "\x01\x0b\x01"))])
    reproducers("txtfile", [
        ("repro_1_window_c211", txt(SEG, "x" * 4094 + "\xab\r\x00")),
        ("repro_1_window_c138", txt(SEG, "a\xabb" + "x" * 4091 + "\xab\r\x00")),
        ("repro_8_final_lf", txt(32, "\n\r")),
        ("repro_8_final_lf_single_byte", txt(0, "\n\r")),
        ("repro_9_stale_temporary", txt(SEG, GUIDE_ENU, options=1)),
    ])
    reproducers("profile", [("repro_7_cr", profile(0, "S", "other", "x", "[S]\nk=v\r\r"))])
    # 65,535 pairs: the count of bookmarks must not wrap.
    reproducers("bookmarks", [("repro_6_wrap", chr(3) + pairs(1, 0) * 65535)])
    reproducers("subst", [("repro_4_negated", subst(34, "!aa", "X", "a"))])
    return 0


if __name__ == "__main__":
    sys.exit(main())
