"""Disk images with one FAT partition, reached through mtools."""
import os
import struct
import subprocess
import zlib
from pathlib import Path

MIB = 1 << 20
SECTOR = 512
PARTITION_START = MIB
PARTITION_TYPE_EFI = 0xEF


class Disk:
    def __init__(self, path):
        self.path = Path(path)

    def create(self, size, label):
        sectors = (size - PARTITION_START) // SECTOR
        entry = struct.pack("<4xB3xII", PARTITION_TYPE_EFI, PARTITION_START // SECTOR, sectors)
        with self.path.open("wb") as image:
            image.write(struct.pack("<440xI2x64sH", zlib.crc32(label.encode()), entry, 0xAA55))
            image.truncate(size)
        self._mtools("mformat", "-T", str(sectors), "-h", "64", "-s", "32", "-v", label, "::")
        return self

    def copy_in(self, folder):
        """Copies the folder's contents to the root."""
        if entries := sorted(Path(folder).glob("*")):
            self._mtools("mcopy", "-s", "-o", *entries, "::/")

    def write(self, name, contents):
        for folder in reversed(Path(name).parents[:-1]):
            self._mtools("mmd", "-D", "s", f"::/{folder}", check=False)
        self._mtools("mcopy", "-o", "-", f"::/{name}", input=contents)

    def read(self, name):
        return self._mtools("mcopy", f"::/{name}", "-")

    def files(self):
        """The paths of all files and folders, such as "EFI/" and "EFI/BOOT/BOOTX64.EFI"."""
        listing = self._mtools("mdir", "-b", "-/", "::/", check=False)
        return [line.removeprefix("::/") for line in listing.decode().splitlines()]

    def _mtools(self, tool, *arguments, check=True, input=b""):
        return subprocess.run([tool, "-i", f"{self.path}@@{PARTITION_START}", *arguments], check=check, input=input,
                              capture_output=True, env=os.environ | {"MTOOLS_SKIP_CHECK": "1"}).stdout
