#!/usr/bin/env python3
"""Checks the precondition checks in the sources against tools/assert-codes.tsv.

Every (module, line) pair used in a KB_REQUIRE or AssertFail call must be a
known code; for modules marked complete, every known line must be used, so no
error code a user could report is lost or mistyped.
"""
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parent.parent
modules_h = (root / "src/kelbrin/modules.h").read_text()
# constant name -> (module path, kind)
consts = {}
for name, path in re.findall(r'inline constexpr char (\w+)\[\] = "([^"]+)";', modules_h):
    path = path.replace("\\\\", "\\")
    base, ext = path.rsplit(".", 1)
    consts[name] = (base, "header" if ext.upper().startswith("H") else "code")

table = {}
for row in (root / "tools/assert-codes.tsv").read_text().splitlines():
    if not row or row.startswith("#"):
        continue
    mod, kind, lines, complete = row.split("\t")
    table[(mod, kind)] = ({int(x) for x in lines.split(",")}, complete == "yes")

call = re.compile(r"(?:KB_REQUIRE\s*\((?:[^;]*?),|AssertFail\s*\()\s*kb::mod::(\w+)\s*,\s*(\d+)\s*\)", re.S)
used = {}
for src in list((root / "src").rglob("*.h")) + list((root / "src").rglob("*.cpp")):
    for name, line in call.findall(src.read_text(errors="replace")):
        if name not in consts:
            print(f"{src.relative_to(root)}: unknown module constant kb::mod::{name}")
            sys.exit(1)
        used.setdefault(consts[name], set()).add(int(line))

bad = False
for key, lines in sorted(used.items()):
    if key not in table:
        continue  # a module whose codes are not tabled yet
    known, complete = table[key]
    extra = sorted(lines - known)
    if extra:
        bad = True
        print(f"{key[0]} ({key[1]}): lines not among its known codes: {extra}")
for key, (known, complete) in sorted(table.items()):
    if complete:
        missing = sorted(known - used.get(key, set()))
        if missing:
            bad = True
            print(f"{key[0]} ({key[1]}): codes never checked: {missing}")
print("assertion codes:", "mismatch" if bad else "ok")
sys.exit(1 if bad else 0)
