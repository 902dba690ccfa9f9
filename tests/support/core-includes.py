#!/usr/bin/env python3
"""The core's files outside src/app/, and vexlib's, never include from it: the application's room
sits above every other, and what the core and the tools need lives below it.

    core-includes.py SOURCE_DIR

Reads which files each folder's CMakeLists.txt gives brindlemar_core and prints every include
of "app/..." in them; exits 1 when there is one."""

import pathlib
import re
import sys

src = pathlib.Path(sys.argv[1]) / "src"
found = []


def look(path):
    for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
        if re.match(r'\s*#\s*include\s+"app/', line):
            found.append(f"{path.relative_to(src.parent)}:{number}: {line.strip()}")


for lists in sorted(src.glob("*/CMakeLists.txt")):
    room = lists.parent
    if room.name == "app":
        continue
    for block in re.findall(r"target_sources\(brindlemar_core\s+PRIVATE(.*?)\)", lists.read_text(),
                            re.S):
        for name in block.split():
            path = room / name
            if path.is_file():
                look(path)
for path in sorted((src.parent / "tools" / "vexlib").glob("*.[ch]*")):
    look(path)
for line in found:
    print(line)
sys.exit(1 if found else 0)
