#!/usr/bin/env python3
"""Draws the program's own icons, mouse cursors, tool-bar buttons and
pictures as BMP files into sample/setup (the shipped program directory):

    python3 tools/images/make_images.py

The files are kept in the repository; the build never runs this. Icons and
cursors are 32 x 32 with 32 bits per pixel, the fourth byte an alpha value
(0 where the picture is see-through; the colour there is white for readers
that take only the colour). Tool-bar buttons and pictures have 24 bits. A
cursor's hot spot is its top-left pixel, the tip of its arrow."""

import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "sample", "setup")

# 5 x 7 glyphs, one string of five characters per row.
GLYPHS = {
    "A": [" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    "B": ["#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "],
    "C": [" ####", "#    ", "#    ", "#    ", "#    ", "#    ", " ####"],
    "D": ["#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "],
    "E": ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"],
    "I": ["#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "#####"],
    "L": ["#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"],
    "M": ["#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"],
    "N": ["#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"],
    "O": [" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    "R": ["#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"],
    "S": [" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "],
    "T": ["#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "],
    "V": ["#   #", "#   #", "#   #", "#   #", " # # ", " # # ", "  #  "],
    "W": ["#   #", "#   #", "#   #", "# # #", "# # #", "## ##", "#   #"],
    "X": ["#   #", " # # ", "  #  ", "  #  ", "  #  ", " # # ", "#   #"],
    "Y": ["#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "],
    " ": ["     "] * 7,
    "1": ["  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "],
    "2": [" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"],
    "3": ["#### ", "    #", "    #", " ### ", "    #", "    #", "#### "],
    "4": ["   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "],
    "5": ["#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "],
}

WHITE, BLACK, FACE, SHADOW = 0xFFFFFF, 0x000000, 0xC0C0C0, 0x808080
INK, PAPER, RED, GREEN, BLUE, GOLD = 0x1F3A5F, 0xFFFFF0, 0xB22222, 0x2E8B57, 0x1E5AA8, 0xD4A017


class Picture:
    def __init__(self, width, height, colour=WHITE, see_through=False):
        self.width, self.height = width, height
        self.rgb = [[colour] * width for _ in range(height)]
        self.alpha = [[0 if see_through else 255] * width for _ in range(height)]

    def dot(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rgb[y][x] = colour
            self.alpha[y][x] = 255

    def box(self, x, y, w, h, colour):
        for j in range(y, y + h):
            for i in range(x, x + w):
                self.dot(i, j, colour)

    def frame(self, x, y, w, h, colour):
        self.box(x, y, w, 1, colour)
        self.box(x, y + h - 1, w, 1, colour)
        self.box(x, y, 1, h, colour)
        self.box(x + w - 1, y, 1, h, colour)

    def line(self, x0, y0, x1, y1, colour):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for s in range(steps + 1):
            self.dot(round(x0 + (x1 - x0) * s / steps), round(y0 + (y1 - y0) * s / steps), colour)

    def text(self, x, y, letters, colour, scale=1):
        for k, ch in enumerate(letters):
            for row, bits in enumerate(GLYPHS[ch]):
                for col, bit in enumerate(bits):
                    if bit == "#":
                        self.box(x + (6 * k + col) * scale, y + row * scale, scale, scale, colour)

    def text_width(self, letters, scale=1):
        return (6 * len(letters) - 1) * scale

    def save(self, relative, bits):
        path = os.path.join(ROOT, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        stride = (self.width * bits // 8 + 3) // 4 * 4
        rows = []
        for y in reversed(range(self.height)):  # bottom-up, as the format keeps rows
            row = bytearray()
            for x in range(self.width):
                c, a = self.rgb[y][x], self.alpha[y][x]
                if a == 0:
                    c = WHITE
                row += bytes((c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF))
                if bits == 32:
                    row.append(a)
            row += bytes(stride - len(row))
            rows.append(bytes(row))
        data = b"".join(rows)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, bits, 0, len(data), 2835, 2835, 0, 0)
        head = b"BM" + struct.pack("<IHHI", 14 + len(info) + len(data), 0, 0, 14 + len(info))
        with open(path, "wb") as f:
            f.write(head + info + data)


# ---- icons: a sheet of paper with the window's letters; global views a stack --

ICONS = [("main", "CV", INK), ("txt", "T", SHADOW), ("src", "S", BLUE), ("dst", "D", GREEN),
         ("dic", "W", GOLD), ("rem", "N", RED), ("veski", "A", INK),
         ("allvesk", "A", INK), ("alldst", "D", GREEN), ("allsrc", "S", BLUE), ("allrem", "N", RED),
         ("alltxt", "T", SHADOW), ("alldic", "W", GOLD)]


def icon(name, letters, colour):
    p = Picture(32, 32, see_through=True)
    stacked = name.startswith("all")
    if name == "main":
        p.box(2, 2, 28, 28, colour)
        p.frame(2, 2, 28, 28, BLACK)
        p.text((32 - p.text_width(letters, 2)) // 2, 9, letters, WHITE, 2)
        return p
    if stacked:
        for d in (6, 3):
            p.box(3 + d, 1 + d - 3, 22, 28, PAPER)
            p.frame(3 + d, 1 + d - 3, 22, 28, SHADOW)
    x0, y0 = (3, 3) if stacked else (5, 2)
    p.box(x0, y0, 22, 28, PAPER)
    p.frame(x0, y0, 22, 28, BLACK)
    p.box(x0 + 1, y0 + 1, 20, 6, colour)
    p.text(x0 + 11 - p.text_width(letters) // 2, y0 + 10, letters, colour)
    for k in range(3):
        p.box(x0 + 4, y0 + 20 + 2 * k, 14, 1, SHADOW)
    return p


# ---- cursors: an arrow with what it carries --------------------------------------

def arrow(p):
    outline = [(0, 0), (0, 15), (4, 11), (7, 17), (9, 16), (6, 10), (11, 10)]
    for y in range(16):
        for x in range(12):
            if inside(outline, x + 0.5, y + 0.5):
                p.dot(x, y, WHITE)
    for a, b in zip(outline, outline[1:] + outline[:1]):
        p.line(a[0], a[1], b[0], b[1], BLACK)


def inside(poly, x, y):
    hit = False
    for (x0, y0), (x1, y1) in zip(poly, poly[1:] + poly[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            hit = not hit
    return hit


def cursor(carry, plus):
    p = Picture(32, 32, see_through=True)
    arrow(p)
    if carry == "text":
        p.box(12, 18, 14, 9, WHITE)
        p.frame(12, 18, 14, 9, BLACK)
        for k in range(3):
            p.box(14, 20 + 2 * k, 10, 1, SHADOW)
    elif carry == "tag":
        p.box(12, 18, 14, 9, WHITE)
        p.frame(12, 18, 14, 9, BLACK)
        p.line(17, 19, 14, 22, BLUE), p.line(14, 22, 17, 25, BLUE)
        p.line(21, 19, 24, 22, BLUE), p.line(24, 22, 21, 25, BLUE)
    else:  # a whole segment: a bar with its two limits
        p.box(12, 20, 16, 5, WHITE)
        p.frame(12, 20, 16, 5, BLACK)
        p.box(12, 17, 1, 11, RED)
        p.box(27, 17, 1, 11, RED)
    if plus:
        p.box(24, 26, 7, 6, WHITE)
        p.frame(24, 26, 7, 6, BLACK)
        p.box(25, 28, 5, 1, BLACK)
        p.box(27, 27, 1, 4, BLACK)
    return p


# ---- tool-bar buttons: 22 x 20, drawn on the button face ---------------------------

def page(p, x, y, w=10, h=13):
    p.box(x, y, w, h, WHITE)
    p.frame(x, y, w, h, BLACK)


def glass(p, x, y):
    p.frame(x, y, 7, 7, BLACK)
    p.box(x + 1, y + 1, 5, 5, 0xBFE3FF)
    p.line(x + 6, y + 6, x + 9, y + 9, BLACK)
    p.line(x + 7, y + 6, x + 10, y + 9, BLACK)


def cross(p, x, y, n=6):
    p.line(x, y, x + n, y + n, RED)
    p.line(x + 1, y, x + n + 1, y + n, RED)
    p.line(x + n, y, x, y + n, RED)
    p.line(x + n + 1, y, x + 1, y + n, RED)


def tick(p, x, y):
    p.line(x, y + 3, x + 3, y + 6, GREEN)
    p.line(x + 3, y + 6, x + 9, y, GREEN)
    p.line(x, y + 4, x + 3, y + 7, GREEN)
    p.line(x + 3, y + 7, x + 9, y + 1, GREEN)


def book(p, x, y):
    p.box(x, y, 12, 14, GOLD)
    p.frame(x, y, 12, 14, BLACK)
    p.box(x + 2, y + 1, 1, 12, BLACK)
    p.box(x + 5, y + 4, 5, 1, BLACK)


def folded(p, x, y):
    for k, w in enumerate((12, 12, 6, 12)):
        p.box(x, y + 3 * k, w, 2, INK)


def button(command):
    p = Picture(22, 20, FACE)
    if command == 251:  # open a language pair: two pages
        page(p, 3, 3), page(p, 9, 5)
        p.box(10, 8, 7, 1, BLUE), p.box(10, 11, 7, 1, GREEN)
    elif command == 253:
        page(p, 3, 3), cross(p, 10, 10)
    elif command == 254:
        page(p, 2, 2), page(p, 6, 4), cross(p, 11, 11)
    elif command == 303:  # scissors
        p.frame(4, 12, 5, 5, BLACK), p.frame(13, 12, 5, 5, BLACK)
        p.line(7, 12, 14, 2, BLACK), p.line(14, 12, 7, 2, BLACK)
    elif command == 304:
        page(p, 3, 2), page(p, 9, 5)
    elif command == 305:  # clipboard and page
        p.box(3, 3, 12, 15, GOLD), p.frame(3, 3, 12, 15, BLACK), p.box(6, 2, 6, 3, SHADOW)
        page(p, 9, 7, 9, 11)
    elif command == 306:
        glass(p, 5, 4)
    elif command == 307:
        glass(p, 3, 4)
        p.line(14, 3, 18, 7, BLUE), p.line(18, 7, 14, 11, BLUE)
    elif command == 308:
        p.text(2, 3, "A", INK), p.text(14, 9, "B", RED)
        p.line(8, 12, 12, 12, BLACK), p.line(11, 11, 12, 12, BLACK), p.line(11, 13, 12, 12, BLACK)
    elif command == 310:  # update mark away
        p.box(4, 8, 10, 4, GOLD), p.frame(4, 8, 10, 4, BLACK), cross(p, 12, 11)
    elif command == 313:
        page(p, 3, 3), tick(p, 9, 9)
    elif command == 451:
        folded(p, 5, 4)
    elif command == 452:
        folded(p, 3, 4), cross(p, 12, 11)
    elif command == 453:
        folded(p, 3, 4), p.text(14, 9, "A", BLUE)
    elif 601 <= command <= 605:  # an arrangement: its number on a window
        p.box(3, 3, 16, 14, WHITE), p.frame(3, 3, 16, 14, BLACK), p.box(4, 4, 14, 3, BLUE)
        p.text(9, 8, str(command - 600), BLACK)
    elif command == 312:
        book(p, 2, 3), p.text(15, 9, "T", BLACK)
    elif command == 501:
        book(p, 5, 3)
    elif command == 315:  # rapid entry: a book and a plus
        book(p, 2, 3)
        p.box(14, 11, 7, 2, GREEN), p.box(16, 9, 2, 7, GREEN)
    elif command == 318:  # marked terms into the dictionary
        p.box(1, 4, 8, 4, 0x99CCFF), p.line(9, 6, 12, 6, BLACK), p.line(11, 5, 12, 6, BLACK)
        p.line(11, 7, 12, 6, BLACK), book(p, 13, 3)
    p.box(0, 19, 22, 1, SHADOW)
    p.box(21, 0, 1, 20, SHADOW)
    return p


TOOLBAR = [251, 253, 254, 303, 304, 305, 306, 307, 308, 310, 313, 451, 452, 453,
           601, 602, 603, 604, 605, 312, 501, 315, 318]


# ---- pictures ----------------------------------------------------------------------

def logo(size):
    p = Picture(size, size, 0xF4F1EA)
    p.box(size // 8, size // 8, size * 3 // 4, size * 3 // 4, INK)
    scale = max(1, size // 24)
    p.text((size - p.text_width("CV", scale)) // 2, (size - 7 * scale) // 2, "CV", WHITE, scale)
    p.box(size // 8, size * 7 // 8 - 4, size * 3 // 4, 4, GOLD)
    return p


def start_picture():
    w, h = 400, 220
    p = Picture(w, h)
    for y in range(h):
        shade = 0x20 + y * 0x40 // h
        p.box(0, y, w, 1, shade << 16 | (shade + 0x10) << 8 | (shade + 0x40))
    p.text((w - p.text_width("CORVANE", 6)) // 2, 50, "CORVANE", WHITE, 6)
    p.box(60, 112, w - 120, 3, GOLD)
    p.text((w - p.text_width("TRANSLATION", 2)) // 2, 130, "TRANSLATION", 0xDDE6F0, 2)
    p.text((w - p.text_width("MEMORY EDITOR", 2)) // 2, 152, "MEMORY EDITOR", 0xDDE6F0, 2)
    p.frame(0, 0, w, h, BLACK)
    return p


def main():
    for name, letters, colour in ICONS:
        icon(name, letters, colour).save("icons/%s.bmp" % name, 32)
    for name, carry, plus in (("move", "text", False), ("moveplus", "text", True), ("tag", "tag", False),
                              ("tagplus", "tag", True), ("seg", "segment", False)):
        cursor(carry, plus).save("cursors/%s.bmp" % name, 32)
    for command in TOOLBAR:
        button(command).save("toolbar/%d.bmp" % command, 24)
    logo(128).save("pictures/cv_logo.bmp", 24)
    start_picture().save("pictures/cv_start.bmp", 24)


if __name__ == "__main__":
    main()
