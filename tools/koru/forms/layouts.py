"""The layouts of variables, taken from the packed structs of the C++ headers that the driver itself uses."""

import re
from dataclasses import dataclass

_STRUCT = re.compile(r"^struct (\w+) \{(.*?)^\};", re.M | re.S)
_MEMBER = re.compile(r"(\w+) (\w+)(?:\[(\d+)\])?")
_STEP = re.compile(r"\.(\w+)|\[(\d+)\]")


@dataclass(frozen=True)
class Scalar:
    size: int
    signed: bool = False

    @property
    def limits(self):
        bits = 8 * self.size
        return (-(1 << bits - 1), (1 << bits - 1) - 1) if self.signed else (0, (1 << bits) - 1)

    def pack(self, value):
        return value.to_bytes(self.size, "little", signed=self.signed)


@dataclass(frozen=True)
class Array:
    element: object
    count: int

    @property
    def size(self):
        return self.element.size * self.count


class Struct:
    def __init__(self):
        self.size = 0
        self.members = {}

    def add(self, name, layout):
        self.members[name] = (self.size, layout)
        self.size += layout.size


class Layouts:
    def __init__(self):
        self._types = {f"uint{bits}_t": Scalar(bits // 8) for bits in (8, 16, 32, 64)}
        self._types |= {f"int{bits}_t": Scalar(bits // 8, True) for bits in (8, 16, 32, 64)}
        self._types |= {"bool": Scalar(1), "char16_t": Scalar(2)}

    def read_header(self, statement, path):
        for name, body in _STRUCT.findall(re.sub(r"//.*", "", path.read_text(encoding="utf-8"))):
            self._types[name] = self.make_struct(statement, body.split(";")[:-1])

    def make_struct(self, statement, declarations):
        struct = Struct()
        for declaration in declarations:
            match = _MEMBER.fullmatch(declaration.strip())
            if not match:
                statement.fail(f"cannot read the member '{declaration.strip()}'")
            layout = self.find(statement, match[1])
            struct.add(match[2], Array(layout, int(match[3])) if match[3] else layout)
        return struct

    def find(self, statement, name):
        return self._types.get(name) or statement.fail(f"there is no type {name}")


def resolve(statement, layout, steps):
    """The offset and layout of what `steps`, such as ".Fans[2].Profile", lead to."""
    if _STEP.sub("", steps):
        statement.fail(f"cannot read the field {steps}")
    offset = 0
    for member, index in _STEP.findall(steps):
        if member and isinstance(layout, Struct) and member in layout.members:
            start, layout = layout.members[member]
        elif index and isinstance(layout, Array) and int(index) < layout.count:
            start, layout = int(index) * layout.element.size, layout.element
        else:
            statement.fail(f"there is no field {member}" if member else f"there is no element {index}")
        offset += start
    return offset, layout


def scalars(layout):
    """The scalars of a layout in storage order."""
    if isinstance(layout, Array):
        return scalars(layout.element) * layout.count
    if isinstance(layout, Struct):
        return [scalar for _, member in layout.members.values() for scalar in scalars(member)]
    return [layout]
