"""An NVAR image with each kind of record, a blob of user defaults and a legacy device order."""
import struct
import sys
import uuid
from pathlib import Path

STORE = uuid.UUID("5A1F0002-7E57-4F0B-8C1D-0123456789AB").bytes_le
PASSWORDS = uuid.UUID("C811FA38-42C8-4579-A9BB-60E94EDDFB34").bytes_le


def record(attributes, body, chained=False):
    size = 10 + len(body)
    return b"NVAR" + struct.pack("<HI", size, (size if chained else 0xFFFFFF) | attributes << 24) + body


def saved(number, guid, name, size):
    return struct.pack("<IH16s80s", number, size, guid, name.encode("utf-16-le")) + bytes(size)


seeds = {
    "nvar": record(0x86, STORE + b"Config\0\x01", chained=True) + record(0x98, b"\x02\x03" + b"\0\x03\0")
            + record(0x80, b"\0" + "ZEPLVXSetup\0".encode("utf-16-le") + bytes(81)) + PASSWORDS,
    "user": struct.pack("<I", 2) + saved(5, PASSWORDS, "ZEPLVXSetup", 81) + saved(99, STORE, "Config", 96),
    "legacy": struct.pack("<I3HI2H", 2, 6, 1, 0xFF02, 3, 4, 3),
}
for name, data in seeds.items():
    (Path(sys.argv[1]) / name).write_bytes(data)
