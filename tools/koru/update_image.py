"""Update images for the reference board: a capsule header, and a firmware volume that holds the flash module."""
import hashlib
import lzma
import struct
import zlib

from koru import volume
from koru.hii import guid_bytes

CAPSULE = "4A3CA68B-7723-48FB-803D-578CC1FEC44D"
FLASH_MODULE = "97AF1D95-203C-42DE-8D6B-D13EB7E5A55A"
INNER_VOLUME = "5D1E7A30-9C44-4B8E-A1F2-4B6F72755532"
CRC32_SECTION = "FC1BCDB0-7D31-49AA-936A-A4600D9DD083"

HEADER_SIZE = 2048

# The kinds of compression section. Setup reads any kind past the standard one as LZMA.
STORED, STANDARD, LZMA = 0, 1, 2
# The standard format works in blocks of up to this many bytes, each with its own code tables.
STANDARD_BLOCK_SIZE = 0x8000
# The LZMA header that the encoder writes: five bytes of properties and a size of eight.
LZMA_PROPERTIES_SIZE, LZMA_HEADER_SIZE = 5, 13

MODEL = "ZYG VANTA Q100-K DARIVI"
DATE = "09/17/2019"


def compression_section(kind, sections, packed):
    return volume.section(volume.SECTION_COMPRESSION, struct.pack("<IB", len(sections), kind) + packed)


def stored(sections):
    return compression_section(STORED, sections, sections)


def standard(sections):
    """UEFI's own compression format. Each byte is its own 8-bit code, which is valid but saves nothing."""
    # The three code tables: one length code that means 8, 256 literals of that length, and no match positions.
    tables = f"{0:05b}{8 + 2:05b}{256:09b}{0:04b}{0:04b}"
    blocks = (sections[start:start + STANDARD_BLOCK_SIZE] for start in range(0, len(sections), STANDARD_BLOCK_SIZE))
    bits = "".join(f"{len(block):016b}{tables}{int.from_bytes(block, 'big'):0{8 * len(block)}b}" for block in blocks)
    bits += "0" * (-len(bits) % 8)
    packed = int(bits, 2).to_bytes(len(bits) // 8, "big")
    return compression_section(STANDARD, sections, struct.pack("<II", len(packed), len(sections)) + packed)


def lzma_packed(sections):
    """The encoder leaves the size open, and firmware needs it."""
    packed = lzma.compress(sections, lzma.FORMAT_ALONE, preset=1)
    size = struct.pack("<Q", len(sections))
    return compression_section(LZMA, sections, packed[:LZMA_PROPERTIES_SIZE] + size + packed[LZMA_HEADER_SIZE:])


def checked(sections):
    """A GUID-defined section with a CRC-32."""
    data_offset, status_is_valid = 28, 0x02
    fields = struct.pack("<16sHHI", guid_bytes(CRC32_SECTION), data_offset, status_is_valid, zlib.crc32(sections))
    return volume.section(volume.SECTION_GUID_DEFINED, fields + sections)


def module_file(module, nested):
    """When nested, every kind of wrapping that setup can open lies around the module."""
    code = volume.section(volume.SECTION_PE32, module)
    if not nested:
        return volume.firmware_file(FLASH_MODULE, "driver", [code])
    inner = volume.firmware_volume([volume.firmware_file(FLASH_MODULE, "driver", [stored(standard(code))])])
    return volume.firmware_file(INNER_VOLUME, "volume",
                                [checked(lzma_packed(volume.section(volume.SECTION_VOLUME, inner)))])


def update_image(module, version, files=(), model=MODEL, date=DATE, nested=True):
    """`module` is the flash module's PE32+ file and `version` has four digits. The header is refboard::UpdateHeader."""
    version = str(version)
    description = struct.pack("40s4s4s12s", *(text.encode() for text in (model, version[:2], version[2:], date)))
    start = struct.Struct("<16sIIIH10s32s")
    rest = description.ljust(HEADER_SIZE - start.size, b"\0")
    rest += volume.firmware_volume([*files, module_file(module, nested)])
    return start.pack(guid_bytes(CAPSULE), HEADER_SIZE, 0, start.size + len(rest), HEADER_SIZE, b"KORUIMAGE",
                      hashlib.sha256(rest).digest()) + rest
