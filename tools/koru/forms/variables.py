"""The variable list: `variable` statements, their factory values and their special roles."""

import re
import uuid
from dataclasses import dataclass, field

from . import layouts

# The engine gives fixed roles to ids below this one, so no other driver's store may ever land on them.
FIRST_FREE_ID = 55
NAME_CAPACITY = 40

NEVER_SAVED, CACHE_ONLY, PLAIN = 0x2, 0x4, 0x1000
_ENGINE_IDS = {*range(1, 16), *range(22, 26), *range(47, 55)}

_SPECIAL_ITEM, _SPECIAL_BOOT_FILE, _SPECIAL_BOOT_PATHS, _SPECIAL_CALLBACK_FIRST = 1, 2, 4, 8
_SPECIAL_KINDS = {
    "boot-options": 1,
    "commands": 2,
    "extra-pages": 3,
    "languages": 5,
    "legacy-groups": 7,
    "drive-passwords": 8,
    "form-sets": 14,
    "driver-health": 16,
    "controller-health": 17,
    "driver-options": 18,
}


@dataclass
class Special:
    name: str
    flags: int
    kind: int


@dataclass(eq=False)
class Variable:
    name: str
    guid: uuid.UUID
    layout: object
    label: str | None = None  # by which the description refers to it
    id: int | None = None
    attributes: int = 7
    flags: int = 0
    store_id: int | None = None
    has_factory_value: bool = False
    special: Special | None = None
    optimal: bytearray = field(init=False)
    failsafe: bytearray = field(init=False)

    def __post_init__(self):
        self.optimal = bytearray(self.layout.size)
        self.failsafe = bytearray(self.layout.size)

    @property
    def is_routed(self):
        """Whether the engine reaches it through the board's configuration-access driver."""
        return not self.flags & (PLAIN | CACHE_ONLY) and self.id not in _ENGINE_IDS


@dataclass(frozen=True)
class Field:
    variable: Variable
    offset: int
    layout: object

    def set_defaults(self, optimal, failsafe):
        self.variable.optimal[self.offset : self.offset + len(optimal)] = optimal
        self.variable.failsafe[self.offset : self.offset + len(failsafe)] = failsafe


class Variables:
    def __init__(self):
        self.layouts = layouts.Layouts()
        self._by_label = {}

    def __iter__(self):
        return iter(self._by_label.values())

    def declare(self, statement):
        label = statement.word("a name")
        if label in self._by_label:
            statement.fail(f"there already is a variable {label}")
        variable = Variable(
            guid=statement.to_guid(statement.word("a GUID")),
            name=statement.option("name", label),
            label=label,
            layout=self._read_layout(statement),
            id=statement.number_option("id", high=299),
            attributes=statement.number_option("attributes", 7),
            flags=NEVER_SAVED * statement.flag("never-saved")
            | (NEVER_SAVED | CACHE_ONLY) * statement.flag("cache-only")
            | PLAIN * statement.flag("plain"),
            store_id=statement.number_option("store", low=1),
            has_factory_value=statement.flag("factory"),
        )
        if len(variable.name) >= NAME_CAPACITY:
            statement.fail(f"a variable's name has fewer than {NAME_CAPACITY} characters")
        if variable.id is not None and any(other.id == variable.id for other in self):
            statement.fail(f"variable id {variable.id} is taken")
        variable.special = _read_special(statement, variable)
        self._by_label[label] = variable
        for child in statement.take_children("set"):
            self._set(child, label)
        statement.finish()

    def _read_layout(self, statement):
        members = [" ".join(child.words()) for child in statement.take_children("field")]
        if members:
            return self.layouts.make_struct(statement, members)
        return self.layouts.find(statement, statement.option("type") or statement.fail("a variable needs a type"))

    def _set(self, statement, label):
        target = self.find(statement, f"{label}.{statement.word('a field')}")
        if statement.has_text():
            values = [ord(character) for character in statement.text("a text").value]
        else:
            values = statement.words()
        scalars = layouts.scalars(target.layout)
        if len(values) > len(scalars):
            statement.fail(f"the field holds only {len(scalars)} values")
        data = b"".join(s.pack(statement.to_number(str(v), "the value", *s.limits)) for s, v in zip(scalars, values))
        target.set_defaults(data, data)
        statement.finish()

    def find(self, statement, path):
        """The field that a path such as "Ventix.Fans[0].Profile" names."""
        label, steps = re.fullmatch(r"(\w*)(.*)", path).groups()
        variable = self._by_label.get(label) or statement.fail(f"there is no variable {label}")
        return Field(variable, *layouts.resolve(statement, variable.layout, steps))

    def numbered(self):
        """All variables by id. Those without one go behind the fixed ids, and the gaps are filled."""
        by_id = {variable.id: variable for variable in self if variable.id is not None}
        for variable in self:
            if variable.id is None:
                variable.id = max([FIRST_FREE_ID - 1, *by_id]) + 1
                by_id[variable.id] = variable
            variable.store_id = variable.store_id or variable.id + 1
        unused = Variable("Unused", uuid.UUID(int=0), layouts.Struct(), flags=NEVER_SAVED | CACHE_ONLY, store_id=0)
        return [by_id.get(id, unused) for id in range(max([FIRST_FREE_ID - 1, *by_id]) + 1)]


def _read_special(statement, variable):
    kind = statement.choice_option("special", _SPECIAL_KINDS, 0)
    paths = statement.option("boot-paths")
    name = statement.to_text(paths, "the paths").value if paths else variable.name
    if len(name) >= NAME_CAPACITY:
        statement.fail(f"the paths together have fewer than {NAME_CAPACITY} characters")
    flags = _SPECIAL_ITEM * bool(kind) | _SPECIAL_BOOT_PATHS * bool(paths)
    flags |= _SPECIAL_BOOT_FILE * statement.flag("boot-file") | _SPECIAL_CALLBACK_FIRST * statement.flag("callback")
    return Special(name, flags, kind) if flags else None
