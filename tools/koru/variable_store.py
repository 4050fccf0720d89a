"""The firmware's variable store in its flash file: a log of records, of which the last valid one of a name counts."""
import struct
import uuid
from pathlib import Path

from koru.hii import guid_bytes, ucs2

GLOBAL_GUID = "8BE4DF61-93CA-11D2-AA0D-00E098032B8C"
STORED_BOOT = 3
STORED_RUNTIME = 7

VOLUME_HEADER_LENGTH_OFFSET = 48
STORE_HEADER_SIZE = 28
RECORD = struct.Struct("<HBxI28xII16s")  # Marker, state, attributes, name size, data size, vendor.
MARKER = 0x55AA
STATE_OFFSET = 2
ADDED = 0x3F
BEING_REPLACED = 0x3E
DELETED = 0x3C


class VariableStore:
    def __init__(self, path):
        self.path = Path(path)

    def all(self):
        """{(name, vendor GUID): data}"""
        return {key: data for _, key, data in self._scan(self.path.read_bytes())[0]}

    def get(self, name, vendor=None):
        """The variable's data or None. Without a vendor the name alone decides."""
        found = [data for key, data in self.all().items() if key == (name, (vendor or key[1]).upper())]
        assert len(found) <= 1, f"several vendors have a variable {name}"
        return found[0] if found else None

    def set(self, name, vendor, data, attributes=STORED_BOOT):
        """Only while no machine runs on the file. No data deletes the variable."""
        flash = bytearray(self.path.read_bytes())
        records, end = self._scan(flash)
        for position, key, _ in records:
            if key == (name, vendor.upper()):
                flash[position + STATE_OFFSET] = DELETED
        if data:
            header = RECORD.pack(MARKER, ADDED, attributes, len(ucs2(name)), len(data), guid_bytes(vendor))
            record = header + ucs2(name) + bytes(data)
            flash[end:end + len(record)] = record
        self.path.write_bytes(flash)

    @staticmethod
    def _scan(flash):
        records = []
        position = struct.unpack_from("<H", flash, VOLUME_HEADER_LENGTH_OFFSET)[0] + STORE_HEADER_SIZE
        while position + RECORD.size <= len(flash):
            marker, state, _, name_size, data_size, vendor = RECORD.unpack_from(flash, position)
            if marker != MARKER:
                break
            name_start = position + RECORD.size
            data_start = name_start + name_size
            if state in (ADDED, BEING_REPLACED):
                key = flash[name_start:data_start - 2].decode("utf-16-le"), str(uuid.UUID(bytes_le=vendor)).upper()
                records.append((position, key, bytes(flash[data_start:data_start + data_size])))
            position = (data_start + data_size + 3) & ~3
        return records, position
