#!/usr/bin/python3
"""One key of two certificate lists."""
import struct
import sys
import uuid
from pathlib import Path

X509 = uuid.UUID("A5C059A1-94E4-4AA7-87B5-AB155C2BF072").bytes_le
Path(sys.argv[1], "two_lists").write_bytes(2 * (X509 + struct.pack("<III", 76, 0, 48) + bytes(48)))
