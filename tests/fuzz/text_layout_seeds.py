#!/usr/bin/python3
"""Writes a text with colour codes, blanks, line feeds and a surrogate pair, once for each wrap mode and once in the
largest and the most negative size."""
import sys
from pathlib import Path

TEXT = "one \x1b[0;31;1mtwo\\x1b[;44;m three\t\r\n\U0001F600 Язык\n\x1b[;"

for mode in range(4):
    Path(sys.argv[1], f"mode{mode}").write_bytes(bytes([mode * 0x15, 60, 14, 5]) + TEXT.encode("utf-16-le"))
for name, size in ("largest", 0x7F), ("negative", 0x80):
    Path(sys.argv[1], name).write_bytes(bytes([0x41, 60, size, 5]) + TEXT.encode("utf-16-le"))
