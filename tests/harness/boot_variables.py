"""Writes and reads the variables that steer booting."""
import re
import struct
import zlib

from koru.hii import ucs2
from koru.variable_store import GLOBAL_GUID, STORED_RUNTIME

SETUP_GUID = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
ENGINE_GUID = "C811FA38-42C8-4579-A9BB-60E94EDDFB34"
WAIT_FOR_A_KEY = 0xFFFF

# The options that a new board makes.
SATA, NVME, USB = 1, 2, 3


def set_global(vm, name, data):
    vm.variables.set(name, GLOBAL_GUID, data, STORED_RUNTIME)


def set_timeout(vm, seconds):
    vm.variables.set("Timeout", SETUP_GUID, struct.pack("<H", seconds), STORED_RUNTIME)


def turn_logo_off(vm):
    vm.variables.set("ZEPLVXSetup", ENGINE_GUID, bytes(81))


def set_boot_order(vm, *numbers):
    set_global(vm, "BootOrder", struct.pack(f"<{len(numbers)}H", *numbers))


def boot_options(vm):
    """{number: data} of every Boot####."""
    return {int(name[4:], 16): data for (name, vendor), data in vm.variables.all().items()
            if vendor == GLOBAL_GUID and re.fullmatch(r"Boot[0-9A-F]{4}", name)}


def boot_order(vm):
    return [number for number, in struct.iter_unpack("<H", vm.variables.get("BootOrder") or b"")]


def node(kind, subtype, data):
    return struct.pack("<BBH", kind, subtype, 4 + len(data)) + data


def short_form_path(disk, file):
    """The disk's one partition by its signature, and a file on it."""
    with disk.path.open("rb") as image:
        signature, start, size = struct.unpack("<440x4s10xII", image.read(462))
    return node(4, 1, struct.pack("<IQQ16sBB", 1, start, size, signature, 1, 1)) + node(4, 4, ucs2(file))


def set_boot_option(vm, number, description, nodes, optional_data=b""):
    path = nodes + node(0x7F, 0xFF, b"")
    set_global(vm, f"Boot{number:04X}", struct.pack("<IH", 1, len(path)) + ucs2(description) + path + optional_data)


def bind_key(vm, key_number, scan_code, option):
    crc = zlib.crc32(vm.variables.get(f"Boot{option:04X}"))
    set_global(vm, f"Key{key_number:04X}", struct.pack("<IIHHH", 1 << 30, crc, option, scan_code, 0))
