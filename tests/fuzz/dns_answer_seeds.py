#!/usr/bin/python3
"""Writes an answer with an alias and an address into the given folder."""
import sys
from pathlib import Path

Path(sys.argv[1], "alias").write_bytes(bytes.fromhex(
    f"1234 8180 0001 0002 0000 0000 01 61 07 {b'example'.hex()} 00 0001 0001"
    "c00c 0005 0001 00000000 0004 0162c00e  0162c00e 0001 0001 00000000 0004 cb00710a"))
