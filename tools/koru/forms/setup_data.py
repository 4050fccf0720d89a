"""Writes the setup data, which engine/setup_data_reader.cpp reads, and the images of the defaults stores."""

import struct
import uuid

from .form_set import Control, ControlType, Page
from .variables import NAME_CAPACITY

_ROOT_FORM_SET = uuid.UUID("5D0A3C7E-61B4-4F0B-9A47-2C8E7B1F6D93")
_HEADER = struct.Struct("<20s16s4x7I")
_PAGE = struct.Struct("<8xHH2xHHHI4xI")
_CONTROL = struct.Struct("<8xIH6xHHH2xIH2xH2xQqHHH2x")
_VARIABLE = struct.Struct(f"<16s{2 * NAME_CAPACITY}sIII12xH6x")
_SPECIAL = struct.Struct(f"<16s{2 * NAME_CAPACITY}sII")
_PAGE_ID = struct.Struct("<16sHH")
_TITLES = bytes(16)  # the engine puts its own string ids here
_NO_PAGE = 0xFFFF

# The engine makes the root page's references itself, one for each page without a parent, at these positions.
_FIRST_ROOT_REF, _ROOT_REF_SIZE = 27, 15

_NVAR_VALID, _NVAR_INLINE_GUID, _NVAR_ASCII_NAME = 0x80, 0x04, 0x02
_NVAR_HEADER_SIZE = 10


def _aligned(data):
    return data + bytes(-len(data) % 8)


def _record_list(records, base=0):
    """A count, the records' offsets counted from `base` before the list, and the records."""
    offsets, position = [], len(_aligned(bytes(4 + 4 * len(records))))
    for record in records:
        offsets.append(base + position)
        position += len(record)
    return _aligned(_aligned(struct.pack(f"<{1 + len(offsets)}I", len(offsets), *offsets)) + b"".join(records))


def _root_page(pages):
    root = Page(form_id=0)
    for page in pages:
        if not page.parent:
            offset = _FIRST_ROOT_REF + _ROOT_REF_SIZE * len(root.controls)
            root.controls.append(Control(ControlType.REF, offset, target=page))
    return root


def _control_record(control, tag, page_index, indexes):
    condition = control.condition_offset and control.condition_offset - control.op_offset
    width = len(control.optimal)
    header = _CONTROL.pack(
        control.variable_id,
        control.question_id,
        control.type,
        page_index,
        indexes.get(control.target, _NO_PAGE),
        control.flags,
        control.help,
        tag,
        control.op_offset,
        condition,
        width,
        width,
        control.prompt,
    )
    return _aligned(header + control.failsafe + control.optimal)


def _pages_and_controls(form_sets):
    page_ids = {page: index for index, form_set in enumerate(form_sets, 1) for page in form_set.pages.values()}
    indexes = {page: index for index, page in enumerate([_root_page(page_ids), *page_ids])}
    records, controls = [], bytearray()
    for page, index in indexes.items():
        parent = indexes.get(page.parent, 0)
        page_id = page_ids.get(page, 0)
        record = _PAGE.pack(page_id, page.form_id, page.title, index, parent, page.flags, len(page.controls))
        for tag, control in enumerate(page.controls, 1):
            record += struct.pack("<I", len(controls))
            controls += _control_record(control, tag, index, indexes)
        records.append(_aligned(record))
    return records, bytes(controls)


def _variable_record(variable):
    name = variable.name.encode("utf-16-le")
    return _VARIABLE.pack(
        variable.guid.bytes_le, name, variable.attributes, variable.store_id, variable.flags, variable.layout.size
    )


def _special_record(variable):
    special = variable.special
    return _SPECIAL.pack(variable.guid.bytes_le, special.name.encode("utf-16-le"), special.flags, special.kind)


def build_setup_data(form_sets, variables):
    pages, controls = _pages_and_controls(form_sets)
    page_ids = [_PAGE_ID.pack(_ROOT_FORM_SET.bytes_le, 0, 0)]
    page_ids += [_PAGE_ID.pack(each.guid.bytes_le, each.class_id, each.subclass) for each in form_sets]
    start = len(_aligned(bytes(_HEADER.size)))
    tables = [
        _TITLES,
        _record_list(pages, base=start + len(_TITLES)),
        controls,
        _record_list([_variable_record(variable) for variable in variables]),
        b"".join(struct.pack("<I4x", len(each.package)) for each in form_sets),
        _record_list([_special_record(variable) for variable in variables if variable.special]),
        _record_list(page_ids),
    ]
    offsets = [start + sum(map(len, tables[:index])) for index in range(len(tables))]
    return _aligned(_HEADER.pack(b"Koru setup data", _ROOT_FORM_SET.bytes_le, *offsets)) + b"".join(tables)


def build_defaults_store(values):
    """An NVAR image of (variable, bytes) pairs."""
    image = b""
    for variable, value in values:
        body = variable.guid.bytes_le + variable.name.encode() + b"\0" + value
        attributes = _NVAR_VALID | _NVAR_INLINE_GUID | _NVAR_ASCII_NAME
        image += struct.pack("<4sH3sB", b"NVAR", _NVAR_HEADER_SIZE + len(body), b"\xff" * 3, attributes) + body
    return image
