#!/usr/bin/env python3
"""Writes the program's text resources (strings, menus with their help lines,
dialogs) into resources/ from the tables beside this script.

    python3 tools/resgen/generate.py

The output is kept in the repository; the build never runs this."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import dialogs  # noqa: E402
import menus  # noqa: E402
from emit import LANGS, header, quote, text_of  # noqa: E402
from strings import STRINGS  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")


def write(name, body):
    with open(os.path.join(OUT, name), "w", encoding="utf-8", newline="\n") as f:
        f.write(body)


def help_lines(entries, lang, out):
    for entry in entries:
        if entry is None:
            continue
        if entry[0] == "item":
            _, command, _, help_text = entry
            out.append((command, text_of(help_text, lang)))
        else:
            _, _, help_text, items = entry
            out.append((first_command(items) - 1, text_of(help_text, lang)))
            help_lines(items, lang, out)


def first_command(items):
    first = next(e for e in items if e is not None)
    return first[1] if first[0] == "item" else first_command(first[3])


def strings_file(lang, base):
    lines = [header("generate.py"), "[strings]"]
    lines += ["%-5d %s" % (n + base, quote(t.get(lang))) for n, t in STRINGS]
    lines += ["", "; The status bar's help line for each menu command and popup.", "[strings]"]
    helps = []
    help_lines(menus.FULL_MENU, lang, helps)
    helps += [(n, t.get(lang)) for n, t in menus.EXTRA_HELP]
    seen = {}
    for number, text in helps:
        if number in seen:
            assert seen[number] == text, number
            continue
        seen[number] = text
    lines += ["%-5d %s" % (n + base, quote(seen[n])) for n in sorted(seen)]
    return "\n".join(lines) + "\n"


def menu_lines(entries, lang, indent):
    out = []
    pad = "  " * indent
    for entry in entries:
        if entry is None:
            out.append(pad + "separator")
        elif entry[0] == "item":
            out.append("%sitem %d %s" % (pad, entry[1], quote(text_of(entry[2], lang))))
        else:
            out.append("%spopup %s {" % (pad, quote(text_of(entry[1], lang))))
            out += menu_lines(entry[3], lang, indent + 1)
            out.append(pad + "}")
    return out


def menus_file():
    lines = [header("generate.py")]
    for lang, base in LANGS:
        for number, entries in ((1200, menus.FULL_MENU), (1210, menus.EMPTY_MENU)):
            lines += ["[menu %d]" % (number + base)] + menu_lines(entries, lang, 0) + [""]
    return "\n".join(lines)


def dialog_lines(d, lang, number):
    x, y, w, h = d.rect
    out = ["[dialog %d]" % number, "rect %d %d %d %d" % (x, y, w, h), "style " + d.style]
    caption = text_of(d.caption, lang)
    if caption:
        out.append("caption " + quote(caption))
    out.append("font %d %s" % (dialogs.FONT[0], quote(dialogs.FONT[1])))
    if d.cls:
        out.append("class " + quote(d.cls))
    for ident, cls, text, cx, cy, cw, ch, style in d.controls:
        line = "control %d %s %s %d %d %d %d" % (ident, cls, quote(text_of(text, lang)), cx, cy, cw, ch)
        out.append(line + (" " + style if style else ""))
    return out + [""]


def dialogs_file(group):
    lines = [header("generate.py")]
    for d in group:
        if d.every_language:
            lines += dialog_lines(d, "en", d.number)
            continue
        for lang, base in LANGS:
            lines += dialog_lines(d, lang, d.number + base)
    return "\n".join(lines)


def main():
    for lang, base in LANGS:
        write("strings_%s.resources" % lang, strings_file(lang, base))
    write("menus.resources", menus_file())
    write("dialogs_windows.resources", dialogs_file(dialogs.WINDOWS))
    write("dialogs_shell.resources", dialogs_file(dialogs.SHELL))
    write("dialogs_translation.resources", dialogs_file(dialogs.TRANSLATION))
    write("dialogs_align.resources", dialogs_file(dialogs.ALIGNMENT))


if __name__ == "__main__":
    main()
