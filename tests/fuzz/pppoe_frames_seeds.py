#!/usr/bin/python3
"""Writes a concentrator's side of a whole connection, for each way of logging in, into the given folder, and one in
which another machine and the broadcast address get copies of its frames."""
import sys
from pathlib import Path


STRANGER, EVERYONE = 0x80, 0x40


def record(kind, data):
    return bytes([len(data), kind]) + data


def stray(records, flag):
    return bytes([records[0], records[1] | flag]) + records[2:2 + records[0]]


def discovery(code, session, host_uniq):
    tags = bytes.fromhex(f"0101 0004 {b'BIOS'.hex()} 0102 0001 41 0104 0001 42 0103 0004 {host_uniq:02x}000000")
    return record(0, bytes([0x11, code, 0, session, 0, len(tags)]) + tags)


def ppp(protocol, code, data="", identifier=0):
    data = bytes.fromhex(data)
    return record(2, bytes.fromhex(protocol) + bytes([code, identifier, 0, len(data) + 4]) + data)


LOGINS = {
    "none": ("", b""),
    "pap": ("0304 c023", ppp("c023", 2, "00")),
    "chap": ("0305 c22305", ppp("c223", 1, "04 01020304 41", 9) + ppp("c223", 3, "", 9)),
}


def connection(option, login):
    return [discovery(0x07, 0, 1), discovery(0x65, 1, 2),
            ppp("c021", 1, f"0104 05d4 0506 01020304 {option}", 1), ppp("c021", 3, "0104 0500"), ppp("c021", 2), login,
            ppp("80fd", 1, "1a04 7800", 1), ppp("8021", 1, "0306 0a400001", 1), ppp("8021", 4, "8306 00000000"),
            ppp("8021", 3, "0306 0a400064 8106 0a400001"), ppp("8021", 2),
            ppp("c021", 9, "01020304", 2), ppp("c021", 5, "", 3)]


for name, (option, login) in LOGINS.items():
    Path(sys.argv[1], name).write_bytes(b"".join(connection(option, login)))
records = connection(*LOGINS["pap"])
Path(sys.argv[1], "strays").write_bytes(b"".join(
    stray(each, flag) + each for each, flag in zip(records, [EVERYONE, STRANGER] * len(records))))
