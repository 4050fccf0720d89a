"""Compiles one `formset` to a forms package, and notes the pages and controls that the setup data describes."""

import enum
import struct
import uuid
from dataclasses import dataclass, field

from koru import hii

from . import ifr, layouts, variables
from .ifr import Op, words
from .source import Statement, Text
from .strings import StringTable, fixed_string_ids

_PLATFORM_SETUP_CLASS = uuid.UUID("93039971-8545-4B04-B45E-32EB8326040E")
_EXTENSION_GUID = uuid.UUID("0F0B1735-87A0-4193-B266-538C38AF48CE")
_CHECKBOX_MARK = uuid.UUID("7FDE1BF0-D936-4E50-AEF6-56A16D461CB6")
_EXTENSION_CLASS, _EXTENSION_SUBCLASS = 3, 4
_PACKAGE_HEADER_SIZE = 4
_OPTIMAL_ID, _FAILSAFE_ID = 0, 0x20
_NO_STORAGE = 0xFFFF
_FIRST_AUTOMATIC_QUESTION_ID = 0x4000

_QUESTION_FLAGS = {"readonly": (0x01, 0x10), "callback": (0x04, 0x20), "reset": (0x10, 0x08)}  # IFR's, the engine's
_USER_ACCESS = {"gray": 2 << 1, "hide": 3 << 1}
_CONTROL_VALID = 0x01
_REFRESH_SHIFT, _TICKS_PER_SECOND = 8, 5
_PAGE_UNLISTED, _PAGE_MODAL = 0x01, 0x10
_DISPLAY_SIGNED, _DISPLAY_UNSIGNED, _DISPLAY_HEX = 0x00, 0x10, 0x20
_OPTION_OPTIMAL, _OPTION_FAILSAFE = 0x10, 0x20
_CLOCKS = {"clock": 0x10, "alarm": 0x20}
_CONDITIONS = {"suppress": Op.SUPPRESS_IF, "gray": Op.GRAY_OUT_IF, "disable": Op.DISABLE_IF}


class ControlType(enum.IntEnum):
    REF = 1
    TEXT = 3
    DATE = 4
    TIME = 5
    ONE_OF = 6
    SUBTITLE = 8
    INCONSISTENT_IF = 9
    CHECKBOX = 10
    NUMERIC = 11
    PASSWORD = 13
    ORDERED_LIST = 15
    STRING = 19
    NO_SUBMIT_IF = 22
    ACTION = 27
    RESET_BUTTON = 28


_CHECKS = {"inconsistent": "INCONSISTENT_IF", "nosubmit": "NO_SUBMIT_IF"}


@dataclass
class Control:
    type: ControlType
    op_offset: int = 0
    condition_offset: int = 0
    prompt: int = 0
    help: int = 0
    question_id: int = 0
    variable_id: int = 0
    flags: int = _CONTROL_VALID
    target: "Page | None" = None
    optimal: bytes = b""
    failsafe: bytes = b""


@dataclass(eq=False)
class Page:
    form_id: int
    title: int = 0
    flags: int = 0
    parent: "Page | None" = None
    controls: list[Control] = field(default_factory=list)


@dataclass
class _Question:
    statement: Statement
    control: Control
    field: variables.Field | None
    header: bytes


class FormSet:
    def __init__(self, statement, forms, store):
        self.guid = statement.to_guid(statement.word("a GUID"))
        self.class_id = statement.number_option("class", 1)
        self.subclass = statement.number_option("subclass", 0)
        self.strings = StringTable(fixed_string_ids([statement, *forms]))
        self.question_names = {}
        self.pages = {}
        self._store = store
        self._code = bytearray(_PACKAGE_HEADER_SIZE)
        self._condition = 0
        self._page = None
        self._taken_ids = set()
        self._next_id = _FIRST_AUTOMATIC_QUESTION_ID
        self._question_ids = {}  # of statements
        self._field_ids = {}  # of the first question on each field
        self._hidden_fields = []

        self._declare(forms)
        self._compile(statement, forms)
        self.package = hii.package(hii.PACKAGE_FORMS, bytes(self._code[_PACKAGE_HEADER_SIZE:]))

    # A condition or a goto may name what comes later, so pages and questions get their ids before any code is made.
    def _declare(self, forms):
        for form in forms:
            form_id = form.to_number(form.word("a form id"), "the form id", low=1)
            if form_id in self.pages:
                form.fail(f"there already is a form {form_id}")
            self.pages[form_id] = Page(form_id)
        statements = [statement for form in forms for statement in _descendants(form)]
        for statement in statements:
            if statement.keyword in _QUESTIONS:
                self._declare_question(statement)
        for statement in statements:
            if statement.keyword in _CONDITIONS or statement.keyword in _CHECKS:
                self._expression(statement, _condition_text(statement, statement.tokens))

    def _declare_question(self, statement):
        question_id = statement.number_option("id", low=1, high=0xFFFE) or self._new_id()
        if question_id in self._taken_ids:
            statement.fail(f"question id {question_id} is taken")
        self._taken_ids.add(question_id)
        self._question_ids[id(statement)] = question_id
        if name := statement.option("name"):
            if self.question_names.setdefault(name, question_id) != question_id:
                statement.fail(f"there already is a question {name}")
        path = statement.tokens[1] if len(statement.tokens) > 1 else '"'
        if statement.keyword not in ("goto", "action") and path not in _CLOCKS and not path.startswith('"'):
            self._field_ids.setdefault(self._store.find(statement, path), question_id)

    def _new_id(self):
        self._next_id += 1
        return self._next_id - 1

    def _expression(self, statement, text):
        return ifr.compile_expression(statement, text, lambda path: self._tested_question(statement, path))

    def _tested_question(self, statement, path):
        """A field that a condition tests and no question shows gets a hidden one."""
        tested = self._store.find(statement, path)
        if tested not in self._field_ids:
            if not isinstance(tested.layout, layouts.Scalar):
                statement.fail(f"{path} is not a number")
            self._field_ids[tested] = self._new_id()
            self._hidden_fields.append(tested)
        return self._field_ids[tested]

    @property
    def variables(self):
        return list(dict.fromkeys(used.variable for used in self._field_ids))

    def _emit(self, op, body=b"", scope=False):
        offset = len(self._code)
        self._code += ifr.encode(op, body, scope)
        return offset

    def _string(self, statement, what):
        return self.strings.add(statement, statement.text(what))

    def _help(self, statement):
        lines = []
        for child in statement.take_children("help"):
            lines.append(child.text("a text").value)
            child.finish()
        return self.strings.add(statement, Text(" ".join(lines)))

    def _compile(self, statement, forms):
        title = self._string(statement, "a title")
        header = self.guid.bytes_le + words(title, self._help(statement)) + b"\1" + _PLATFORM_SETUP_CLASS.bytes_le
        statement.finish()
        if not forms:
            statement.fail("a form set needs a form")
        self._emit(Op.FORM_SET, header, scope=True)
        self._emit(Op.GUID, _EXTENSION_GUID.bytes_le + bytes([_EXTENSION_CLASS]) + words(self.class_id))
        self._emit(Op.GUID, _EXTENSION_GUID.bytes_le + bytes([_EXTENSION_SUBCLASS]) + words(self.subclass))
        for default_id, name in ((_OPTIMAL_ID, "Optimized Defaults"), (_FAILSAFE_ID, "Failsafe Defaults")):
            self._emit(Op.DEFAULTSTORE, words(self.strings.add(statement, Text(name)), default_id))
        for variable in self.variables:
            self._varstore(variable)
        for form, self._page in zip(forms, self.pages.values()):
            self._form(form, is_first=form is forms[0])
        self._emit(Op.END)

    def _varstore(self, variable):
        guid, size, name = variable.guid.bytes_le, words(variable.layout.size), variable.name.encode() + b"\0"
        if variable.flags & variables.PLAIN:
            attributes = struct.pack("<I", variable.attributes)
            self._emit(Op.VARSTORE_EFI, words(variable.store_id) + guid + attributes + size + name)
        else:
            self._emit(Op.VARSTORE, guid + words(variable.store_id) + size + name)

    def _form(self, form, is_first):
        page = self._page
        page.title = self._string(form, "a title")
        page.flags = _PAGE_UNLISTED * form.flag("unlisted") | _PAGE_MODAL * form.flag("modal")
        self._emit(Op.FORM, words(page.form_id, page.title), scope=True)
        self._statements(form)
        if is_first and self._hidden_fields:
            self._hidden_questions()
        if page.flags & _PAGE_MODAL:
            self._emit(Op.MODAL_TAG)
        self._emit(Op.END)

    def _hidden_questions(self):
        self._condition = self._emit(Op.SUPPRESS_IF, scope=True)
        self._emit(Op.TRUE)
        for hidden in self._hidden_fields:
            layout, variable, question_id = hidden.layout, hidden.variable, self._field_ids[hidden]
            header = words(0, 0, question_id, variable.store_id, hidden.offset) + b"\0"
            limits = b"".join(map(layout.pack, (*layout.limits, 0)))
            control = self._add_control(ControlType.NUMERIC, question_id=question_id, variable_id=variable.id)
            self._emit(Op.NUMERIC, header + bytes([_size_bits(layout) | _DISPLAY_UNSIGNED]) + limits)
            if variable.flags & variables.CACHE_ONLY:  # nothing but a default can give it a value
                control.optimal = control.failsafe = bytes(layout.size)
        self._emit(Op.END)
        self._condition = 0

    def _add_control(self, type, **fields):
        """The record of the opcode that is emitted next."""
        control = Control(type, len(self._code), self._condition, **fields)
        self._page.controls.append(control)
        return control

    def _statements(self, parent):
        for statement in parent.take_body():
            if statement.keyword in _CONDITIONS:
                self._conditional(statement, self._statements)
            else:
                compile_one = _STATEMENTS.get(statement.keyword) or statement.fail(f"unknown word {statement.keyword}")
                compile_one(self, statement)
            statement.finish()
        parent.finish()

    def _conditional(self, statement, compile_body):
        outermost = self._condition
        offset = self._emit(_CONDITIONS[statement.keyword], scope=True)
        self._condition = outermost or offset
        self._code += self._expression(statement, _condition_text(statement, statement.words()))
        compile_body(statement)
        self._emit(Op.END)
        self._condition = outermost

    def _subtitle(self, statement):
        control = self._add_control(ControlType.SUBTITLE, prompt=self._string(statement, "a text"))
        self._emit(Op.SUBTITLE, words(control.prompt, 0) + b"\0")

    def _text(self, statement):
        prompt = self._string(statement, "a text")
        value = self._string(statement, "a value") if statement.has_text() else self.strings.add(statement, Text(""))
        control = self._add_control(ControlType.TEXT, prompt=prompt, help=self._help(statement))
        self._emit(Op.TEXT, words(prompt, control.help, value))

    def _reset_button(self, statement):
        prompt = self._string(statement, "a prompt")
        default_id = _FAILSAFE_ID if statement.flag("failsafe") else _OPTIMAL_ID
        control = self._add_control(ControlType.RESET_BUTTON, prompt=prompt, help=self._help(statement))
        control.question_id = default_id
        self._emit(Op.RESET_BUTTON, words(prompt, control.help, default_id), scope=True)
        self._emit(Op.END)

    def _begin_question(self, statement, type, stored=None):
        control = self._add_control(type, prompt=self._string(statement, "a prompt"), help=self._help(statement))
        control.question_id = self._question_ids[id(statement)]
        control.variable_id = stored.variable.id if stored else 0
        control.flags |= statement.choice_option("user", _USER_ACCESS, 0)
        question_flags = 0
        for name, (question_flag, control_flag) in _QUESTION_FLAGS.items():
            if statement.flag(name):
                question_flags |= question_flag
                control.flags |= control_flag
        storage = (stored.variable.store_id, stored.offset) if stored else (0, _NO_STORAGE)
        header = words(control.prompt, control.help, control.question_id, *storage) + bytes([question_flags])
        return _Question(statement, control, stored, header)

    def _begin_stored(self, statement, type, fits, what):
        path = statement.word("a field")
        stored = self._store.find(statement, path)
        if not fits(stored.layout):
            statement.fail(f"{path} is not {what}")
        return self._begin_question(statement, type, stored)

    def _begin_number(self, statement, type):
        return self._begin_stored(statement, type, lambda layout: isinstance(layout, layouts.Scalar), "a number")

    def _open(self, question, op, body):
        self._emit(op, question.header + body, scope=True)

    def _end_question(self, question):
        statement = question.statement
        if seconds := statement.number_option("refresh", low=1, high=0xFF):
            self._emit(Op.REFRESH, bytes([seconds]))
            question.control.flags |= min(seconds * _TICKS_PER_SECOND, 0xFF) << _REFRESH_SHIFT
        for keyword, name in _CHECKS.items():
            for check in statement.take_children(keyword):
                offset = self._emit(Op[name], words(self._string(check, "a message")), scope=True)
                self._page.controls.append(Control(ControlType[name], condition_offset=offset))
                self._code += self._expression(check, _condition_text(check, check.words()))
                self._emit(Op.END)
                check.finish()
        self._emit(Op.END)

    def _read_defaults(self, question, low, high):
        """A question without `default=` has none: loading defaults leaves its stored value alone."""
        statement = question.statement
        optimal = statement.number_option("default", None, low, high)
        if optimal is None:
            return None, None
        failsafe = statement.number_option("failsafe", optimal, low, high)
        self._set_defaults(question, *map(question.field.layout.pack, (optimal, failsafe)))
        return optimal, failsafe

    def _set_defaults(self, question, optimal, failsafe):
        question.control.optimal, question.control.failsafe = optimal, failsafe
        question.field.set_defaults(optimal, failsafe)

    def _checkbox(self, statement):
        question = self._begin_stored(statement, ControlType.CHECKBOX, _is_byte, "one byte")
        optimal, failsafe = self._read_defaults(question, 0, 1)
        self._open(question, Op.CHECKBOX, bytes([bool(optimal) | bool(failsafe) << 1]))
        if statement.flag("marked"):
            self._emit(Op.GUID, _CHECKBOX_MARK.bytes_le)
        self._end_question(question)

    def _numeric(self, statement):
        question = self._begin_number(statement, ControlType.NUMERIC)
        layout = question.field.layout
        low = statement.number_option("min", layout.limits[0], *layout.limits)
        high = statement.number_option("max", layout.limits[1], low, layout.limits[1])
        step = statement.number_option("step", 1, 0, layout.limits[1])
        display = _DISPLAY_HEX if statement.flag("hex") else _DISPLAY_SIGNED if layout.signed else _DISPLAY_UNSIGNED
        limits = b"".join(map(layout.pack, (low, high, step)))
        self._open(question, Op.NUMERIC, bytes([_size_bits(layout) | display]) + limits)
        for default_id, value in zip((_OPTIMAL_ID, _FAILSAFE_ID), self._read_defaults(question, low, high)):
            if value is not None:
                self._emit(Op.DEFAULT, words(default_id) + bytes([_size_bits(layout)]) + layout.pack(value))
        self._end_question(question)

    def _one_of(self, statement):
        question = self._begin_number(statement, ControlType.ONE_OF)
        layout = question.field.layout
        defaults = self._read_defaults(question, *layout.limits)
        limits = b"".join(map(layout.pack, (*layout.limits, 0)))
        self._open(question, Op.ONE_OF, bytes([_size_bits(layout) | _DISPLAY_UNSIGNED]) + limits)
        values = self._options(statement, layout, defaults)
        for value in defaults:
            if value is not None and value not in values:
                statement.fail(f"the default {value} is not among the options")
        self._end_question(question)

    def _ordered_list(self, statement):
        question = self._begin_stored(statement, ControlType.ORDERED_LIST, _is_number_array, "an array of numbers")
        layout = question.field.layout
        self._open(question, Op.ORDERED_LIST, bytes([layout.count, 0]))
        values = self._options(statement, layout.element, (None, None))
        if len(values) > layout.count or 0 in values:
            statement.fail(f"this list takes at most {layout.count} options, and none is 0")
        order = b"".join(map(layout.element.pack, values)).ljust(layout.size, b"\0")
        self._set_defaults(question, order, order)
        self._end_question(question)

    def _options(self, statement, layout, defaults):
        values = []

        def add(option, value, text):
            if value in values:
                option.fail(f"there already is an option {value}")
            values.append(value)
            flags = _OPTION_OPTIMAL * (value == defaults[0]) | _OPTION_FAILSAFE * (value == defaults[1])
            kind = bytes([flags | _size_bits(layout), _size_bits(layout)])
            self._emit(Op.ONE_OF_OPTION, words(self.strings.add(option, text)) + kind + layout.pack(value))

        def compile_options(parent):
            for child in parent.take_children("option", "range", "suppress"):
                if child.keyword == "suppress":
                    self._conditional(child, compile_options)
                else:
                    for value, text in _option_values(child, layout):
                        add(child, value, text)
                child.finish()

        compile_options(statement)
        return values or statement.fail(f"{statement.keyword} needs an option")

    def _typed_text(self, statement):
        is_password = statement.keyword == "password"
        type = ControlType.PASSWORD if is_password else ControlType.STRING
        question = self._begin_stored(statement, type, _is_text, "an array of at most 255 char16_t")
        high = question.field.layout.count
        low = statement.number_option("min", 0, high=high)
        self._open(question, Op[type.name], words(low, high) if is_password else bytes([low, high, 0]))
        self._end_question(question)

    def _date_or_time(self, statement):
        type = ControlType[statement.keyword.upper()]
        size = 4 if type is ControlType.DATE else 3
        clock = next((flags for name, flags in _CLOCKS.items() if statement.flag(name)), 0)
        if clock:
            question = self._begin_question(statement, type)
        else:
            question = self._begin_stored(statement, type, lambda layout: layout.size == size, f"{size} bytes")
        if clock == _CLOCKS["clock"]:
            question.control.flags |= _TICKS_PER_SECOND << _REFRESH_SHIFT
        self._open(question, Op[type.name], bytes([clock]))
        self._end_question(question)

    def _action(self, statement):
        question = self._begin_question(statement, ControlType.ACTION)
        self._open(question, Op.ACTION, words(0))
        self._end_question(question)

    def _goto(self, statement):
        """Without a form id it leads nowhere: its condition says what it does."""
        target = None
        if not statement.has_text():
            form_id = statement.to_number(statement.word("a form id"), "the form id")
            target = self.pages.get(form_id) or statement.fail(f"there is no form {form_id}")
        question = self._begin_question(statement, ControlType.REF)
        question.control.target = target
        if target and not target.parent and not _leads_up_to(self._page, target):
            target.parent = self._page
        self._open(question, Op.REF, words((target or self._page).form_id))
        self._end_question(question)


_QUESTIONS = {
    "checkbox": FormSet._checkbox,
    "numeric": FormSet._numeric,
    "oneof": FormSet._one_of,
    "orderedlist": FormSet._ordered_list,
    "string": FormSet._typed_text,
    "password": FormSet._typed_text,
    "date": FormSet._date_or_time,
    "time": FormSet._date_or_time,
    "action": FormSet._action,
    "goto": FormSet._goto,
}
_STATEMENTS = _QUESTIONS | {"subtitle": FormSet._subtitle, "text": FormSet._text, "resetbutton": FormSet._reset_button}


def _descendants(statement):
    for child in statement.children:
        yield child
        yield from _descendants(child)


def _condition_text(statement, tokens):
    if "if" not in tokens:
        statement.fail(f"{statement.keyword} needs 'if' and a condition")
    return " ".join(tokens[tokens.index("if") + 1 :])


def _option_values(statement, layout):
    first = statement.to_number(statement.word("a value"), "the value", *layout.limits)
    if statement.keyword == "option":
        return [(first, statement.text("a text"))]
    last = statement.to_number(statement.word("a last value"), "the last value", first, layout.limits[1])
    step, scale = statement.number_option("step", 1, low=1), statement.number_option("scale", 1, low=1)
    pattern = statement.text("a format").value
    try:
        return [(value, Text(pattern % (value / scale))) for value in range(first, last + 1, step)]
    except (TypeError, ValueError):
        statement.fail("the format of a range takes one number")


def _leads_up_to(page, ancestor):
    return page is not None and (page is ancestor or _leads_up_to(page.parent, ancestor))


def _size_bits(layout):
    return layout.size.bit_length() - 1


def _is_byte(layout):
    return layout == layouts.Scalar(1)


def _is_number_array(layout):
    return isinstance(layout, layouts.Array) and isinstance(layout.element, layouts.Scalar) and layout.count <= 0xFF


def _is_text(layout):
    return _is_number_array(layout) and layout.element == layouts.Scalar(2)
