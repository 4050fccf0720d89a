"""A hard-drive, a USB and a legacy option, with the variables that go with them."""
import struct
import sys
import zlib
from pathlib import Path

END = b"\x7f\xff\x04\x00"
PATHS = {
    "partition": struct.pack("<BBHIQQ16sBB", 4, 1, 42, 1, 2048, 4096, b"sign", 1, 1) + b"\x04\x04\x08\x00a\0\0\0",
    "usb": struct.pack("<BBHHHBBB", 3, 15, 11, 0xFFFF, 0xFFFF, 8, 0xFF, 0xFF),
}
LEGACY = struct.pack("<BBHHHx", 5, 1, 9, 2, 0)
GROUPS = struct.pack("<IH3H", 2, 8, 1, 0xFF00, 2)


def option(paths):
    return struct.pack("<IH", 1, len(paths)) + "A\0".encode("utf-16-le") + paths + b"data"


for name, path in PATHS.items():
    first = option(path + END)
    key = struct.pack("<IIHHH", 1 << 30, zlib.crc32(first), 1, 0x13, 0)
    variables = [first, option(LEGACY + END + path + END), struct.pack("<2H", 2, 1), key, GROUPS, path + END]
    Path(sys.argv[1], name).write_bytes(b"".join(bytes([len(data)]) + data for data in variables) + GROUPS)
