"""HII packages and package lists."""
import struct
import uuid

LANGUAGES = ("en-US", "fr-FR", "de-DE", "es-ES", "ru-RU", "ja-JP", "ko-KR", "zh-Hans", "zh-Hant")
ENGLISH = LANGUAGES[0]
LANGUAGE_NAME_ID = 1

PACKAGE_FORMS = 0x02
PACKAGE_STRINGS = 0x04
PACKAGE_IMAGES = 0x06
PACKAGE_SIMPLE_FONTS = 0x07
PACKAGE_END = 0xDF

# A package starts with its 24-bit length and its kind; a list with its GUID and 32-bit length.
PACKAGE_HEADER_SIZE = 4
PACKAGE_LIST_HEADER_SIZE = 20
# A string package's header up to its language tag: the sizes, the window of language names and the name's id.
STRING_HEADER_SIZE = 46

BLOCK_END = b"\x00"
BLOCK_UCS2 = b"\x14"
BLOCK_SKIP2 = b"\x21"


def guid_bytes(text):
    return uuid.UUID(text).bytes_le


def ucs2(text):
    """With its terminator."""
    return (text + "\0").encode("utf-16-le")


def package(kind, body=b""):
    return struct.pack("<I", kind << 24 | PACKAGE_HEADER_SIZE + len(body)) + body


def package_list(guid, packages):
    body = b"".join(packages) + package(PACKAGE_END)
    return guid_bytes(guid) + struct.pack("<I", PACKAGE_LIST_HEADER_SIZE + len(body)) + body


def string_package(language, texts):
    """`texts` maps ids to texts, and may have gaps."""
    blocks, next_id = [], 1
    for string_id, text in sorted(texts.items()):
        if string_id > next_id:
            blocks.append(BLOCK_SKIP2 + struct.pack("<H", string_id - next_id))
        blocks.append(BLOCK_UCS2 + ucs2(text))
        next_id = string_id + 1
    tag = language.encode() + b"\0"
    header_size = STRING_HEADER_SIZE + len(tag)
    header = struct.pack("<II32xH", header_size, header_size, LANGUAGE_NAME_ID) + tag
    return package(PACKAGE_STRINGS, header + b"".join(blocks) + BLOCK_END)
