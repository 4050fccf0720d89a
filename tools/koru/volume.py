"""Firmware volumes, their files and the files' sections."""
import struct

from koru.hii import guid_bytes

FILE_TYPES = {"raw": 0x01, "freeform": 0x02, "driver": 0x07, "application": 0x09, "volume": 0x0B}

SECTION_COMPRESSION = 0x01
SECTION_GUID_DEFINED = 0x02
SECTION_PE32 = 0x10
SECTION_DEPEX = 0x13
SECTION_NAME = 0x15
SECTION_VOLUME = 0x17
SECTION_SUBTYPE = 0x18
SECTION_RAW = 0x19

# A section too large for the 24-bit size in its header sets that to all ones and has a 32-bit size after; a file
# says so in its attributes and has a 64-bit size after.
LARGEST_SHORT_SIZE = 0xFFFFFE
LONG_SIZE_MARK = b"\xFF\xFF\xFF"
SECTION_HEADER_SIZE = 4
LARGE_SECTION_HEADER_SIZE = 8
SECTION_ALIGNMENT = 4
FILE_HEADER_SIZE = 24
LARGE_FILE_HEADER_SIZE = 32
FILE_ALIGNMENT = 8
FILE_CHECKSUM_OFFSET = 16
FILE_ATTRIBUTE_LARGE = 0x01
FILE_UNCHECKSUMMED = 0xAA
FILE_STATE_VALID = 0xF8  # The three low state bits, programmed in flash that erases to ones.
FILE_STATE_OFFSET = 23

FILE_SYSTEM_2 = "8C8CE578-8A3D-4F1C-9935-896185C32DD3"
FILE_SYSTEM_3 = "5473C07A-3DCB-4DCA-BD6F-1E9689E7349A"
VOLUME_ATTRIBUTES = 0x00030C06  # Readable, memory-mapped, erases to ones, 8-byte aligned.
VOLUME_HEADER_SIZE = 72
VOLUME_REVISION = 2
BLOCK_SIZE = 4096


def padded(data, alignment, filler=b"\0"):
    return data + filler * (-len(data) % alignment)


def joined(pieces, alignment, filler=b"\0"):
    """Each piece starts aligned; nothing follows the last."""
    return b"".join([padded(piece, alignment, filler) for piece in pieces[:-1]] + pieces[-1:])


def section(kind, body):
    if SECTION_HEADER_SIZE + len(body) > LARGEST_SHORT_SIZE:
        return LONG_SIZE_MARK + struct.pack("<BI", kind, LARGE_SECTION_HEADER_SIZE + len(body)) + body
    return struct.pack("<I", kind << 24 | SECTION_HEADER_SIZE + len(body)) + body


def dependency_section(protocols):
    """The dispatcher starts the driver once all these protocols are installed."""
    push, both, true, end = b"\x02", b"\x03", b"\x06", b"\x08"
    return section(SECTION_DEPEX, true + b"".join(push + guid_bytes(guid) + both for guid in protocols) + end)


def firmware_file(guid, kind, sections):
    body = joined(list(sections), SECTION_ALIGNMENT)
    large = FILE_HEADER_SIZE + len(body) > LARGEST_SHORT_SIZE
    if large:
        size = struct.pack("<4xQ", LARGE_FILE_HEADER_SIZE + len(body))
    else:
        size = struct.pack("<I", FILE_HEADER_SIZE + len(body))
    header = bytearray(guid_bytes(guid) + bytes([0, 0, FILE_TYPES[kind], FILE_ATTRIBUTE_LARGE * large]) + size)
    header[FILE_CHECKSUM_OFFSET:FILE_CHECKSUM_OFFSET + 2] = -sum(header) & 0xFF, FILE_UNCHECKSUMMED
    header[FILE_STATE_OFFSET] = FILE_STATE_VALID
    return bytes(header) + body


def firmware_volume(files):
    body = joined(list(files), FILE_ALIGNMENT, b"\xFF")
    size = VOLUME_HEADER_SIZE + len(body) + -(VOLUME_HEADER_SIZE + len(body)) % BLOCK_SIZE
    file_system = FILE_SYSTEM_3 if any(len(file) > LARGEST_SHORT_SIZE for file in files) else FILE_SYSTEM_2

    def header(checksum):
        return struct.pack("<16x16sQ4sIHH3xBII8x", guid_bytes(file_system), size, b"_FVH", VOLUME_ATTRIBUTES,
                           VOLUME_HEADER_SIZE, checksum, VOLUME_REVISION, size // BLOCK_SIZE, BLOCK_SIZE)

    checksum = -sum(struct.unpack(f"<{VOLUME_HEADER_SIZE // 2}H", header(0))) & 0xFFFF
    return padded(header(checksum) + body, BLOCK_SIZE, b"\xFF")
