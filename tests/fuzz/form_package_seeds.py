"""Small forms that between them hold every kind of question, store and expression, and malformed ones that the reader
must refuse: an opcode that runs past the end, one shorter than its header, an END without a scope, a byte too many."""
import struct
import sys
import uuid
from pathlib import Path

STORE = uuid.UUID("5A1F0002-7E57-4F0B-8C1D-0123456789AB").bytes_le
SETUP_CLASS = uuid.UUID("93039971-8545-4B04-B45E-32EB8326040E").bytes_le
STANDARD_METHOD = uuid.UUID("3BD2F4EC-E524-46E4-A9D8-510117425562").bytes_le


def words(*values):
    return struct.pack(f"<{len(values)}H", *values)


def op(code, body=b""):
    return bytes([code, 2 + len(body)]) + body


def scope(code, body, *inner):
    return bytes([code, 0x82 + len(body)]) + body + b"".join(inner) + op(0x29)


def question(code, number, tail, *inner, store=1):
    return scope(code, words(1, 2, number, store, number) + b"\x04" + tail, *inner)


def form(number, *inner):
    return scope(0x01, words(number, 3), *inner)


def numeric(*inner, store=1):
    return question(0x07, 1, bytes([0, 0, 9, 1]), *inner, store=store)


option = op(0x09, words(1) + b"\x10\x01" + words(2))
equals = op(0x12, words(1, 0))
text, one, get = op(0x4E, words(2)), op(0x42, b"\x01"), words(1, 4) + b"\0"
questions = form(1, numeric(op(0x5B, words(0) + b"\0\x05"), op(0x62, STORE), scope(0x11, words(2), op(0x58))),
                 question(0x05, 2, bytes(4), option, scope(0x0A, b"", equals, option)), question(0x06, 3, b"\x03"),
                 question(0x1C, 4, b"\0\x08\0", scope(0x5B, words(0) + b"\x08", scope(0x5A, b"", text))),
                 question(0x08, 5, words(0, 8)), question(0x23, 6, b"\x04\0", option), question(0x1A, 7, b"\0"),
                 question(0x0C, 8, words(2)), question(0x0F, 9, words(2, 1) + STORE + words(2))) + form(2, op(0x0B))
operators = [*range(0x15, 0x18), 0x20, 0x21, 0x28, 0x2A, *range(0x2F, 0x3F), 0x41, *range(0x46, 0x5A), 0x5E]

seeds = {
    "questions": questions,
    "whole": scope(0x0E, STORE + words(4, 2) + b"\x01" + SETUP_CLASS, op(0x24, STORE + words(1, 96) + b"Config\0"), questions),
    "stores": op(0x25, words(2) + STORE) + op(0x26, words(3) + STORE + b"\x07\0\0\0" + words(4) + b"V\0")
              + form(1, numeric(store=2), numeric(store=3), numeric(store=9)),
    "rules": form(1, scope(0x18, b"\x01", op(0x14, words(1, 2, 0, 1))), scope(0x19, b"", op(0x3F, b"\x01"), numeric())),
    "map": scope(0x5D, words(1, 3) + STANDARD_METHOD,
                 numeric(op(0x2D), scope(0x2B, get, scope(0x22, b"", one, one)), op(0x2E), scope(0x58, b"", op(0x2C, get)))),
    "operators": form(1, *(scope(0x0A, b"", *operands, op(code), op(0x03, words(1, 2, 0)))
                           for code in operators for operands in ((one, one), (text, text, one)))),
}
whole = seeds["whole"]
text_form = form(1, op(0x0B))
seeds |= {
    "overrun": text_form + bytes([0x0C, 0x60]) + words(1, 2),
    "too_short": text_form + b"\x0B\x01" + text_form,
    "extra_end": text_form + op(0x29) + text_form,
    "after_the_set": op(0x29) + bytes([0x01, 0x86]) + words(2, 3) + op(0x0B),
    "trailing_byte": whole + b"\x0B",
}
for name, data in seeds.items():
    (Path(sys.argv[1]) / name).write_bytes(data)
