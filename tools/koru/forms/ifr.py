"""IFR opcodes, and conditions compiled to them."""

import ast
import enum
import struct


class Op(enum.IntEnum):
    FORM = 0x01
    SUBTITLE = 0x02
    TEXT = 0x03
    ONE_OF = 0x05
    CHECKBOX = 0x06
    NUMERIC = 0x07
    PASSWORD = 0x08
    ONE_OF_OPTION = 0x09
    SUPPRESS_IF = 0x0A
    ACTION = 0x0C
    RESET_BUTTON = 0x0D
    FORM_SET = 0x0E
    REF = 0x0F
    NO_SUBMIT_IF = 0x10
    INCONSISTENT_IF = 0x11
    EQ_ID_VAL = 0x12
    EQ_ID_ID = 0x13
    EQ_ID_VAL_LIST = 0x14
    AND = 0x15
    OR = 0x16
    NOT = 0x17
    GRAY_OUT_IF = 0x19
    DATE = 0x1A
    TIME = 0x1B
    STRING = 0x1C
    REFRESH = 0x1D
    DISABLE_IF = 0x1E
    ORDERED_LIST = 0x23
    VARSTORE = 0x24
    VARSTORE_EFI = 0x26
    END = 0x29
    EQUAL = 0x2F
    NOT_EQUAL = 0x30
    GREATER_THAN = 0x31
    GREATER_EQUAL = 0x32
    LESS_THAN = 0x33
    LESS_EQUAL = 0x34
    BITWISE_AND = 0x35
    BITWISE_OR = 0x36
    ADD = 0x3A
    SUBTRACT = 0x3B
    MULTIPLY = 0x3C
    QUESTION_REF1 = 0x40
    UINT64 = 0x45
    TRUE = 0x46
    FALSE = 0x47
    DEFAULT = 0x5B
    DEFAULTSTORE = 0x5C
    GUID = 0x5F
    MODAL_TAG = 0x61


_SCOPE = 0x80
_LONGEST_LIST = 60
_OPERATORS = {
    ast.Eq: Op.EQUAL,
    ast.NotEq: Op.NOT_EQUAL,
    ast.Gt: Op.GREATER_THAN,
    ast.GtE: Op.GREATER_EQUAL,
    ast.Lt: Op.LESS_THAN,
    ast.LtE: Op.LESS_EQUAL,
    ast.BitAnd: Op.BITWISE_AND,
    ast.BitOr: Op.BITWISE_OR,
    ast.Add: Op.ADD,
    ast.Sub: Op.SUBTRACT,
    ast.Mult: Op.MULTIPLY,
    ast.And: Op.AND,
    ast.Or: Op.OR,
}


def encode(op, body=b"", scope=False):
    return bytes([op, 2 + len(body) | _SCOPE * scope]) + body


def words(*values):
    return struct.pack(f"<{len(values)}H", *values)


def compile_expression(statement, source, question_id):
    """The opcodes of a condition. `question_id` turns a field's path into the id of a question on it."""
    try:
        tree = ast.parse(source, mode="eval").body
    except SyntaxError:
        statement.fail(f"cannot read the condition '{source}'")
    ops = _Expression(statement, question_id).compile(tree)
    if len(ops) == 1:
        return ops[0]
    # An expression of several opcodes is the scope of its first.
    return bytes([ops[0][0], ops[0][1] | _SCOPE]) + ops[0][2:] + b"".join(ops[1:]) + encode(Op.END)


def _is_field(node):
    return isinstance(node, (ast.Name, ast.Attribute, ast.Subscript)) and ast.unparse(node) not in ("true", "false")


def _is_number(node, limit=0xFFFF):
    return isinstance(node, ast.Constant) and isinstance(node.value, int) and node.value <= limit


class _Expression:
    def __init__(self, statement, question_id):
        self._statement = statement
        self._id = lambda node: question_id(ast.unparse(node))

    def compile(self, node):
        match node:
            case ast.Name(id="true" | "false" as name):
                return [encode(Op[name.upper()])]
            case _ if _is_field(node):
                return [encode(Op.QUESTION_REF1, words(self._id(node)))]
            case _ if _is_number(node, 2**64 - 1):
                return [encode(Op.UINT64, struct.pack("<Q", node.value))]
            case ast.UnaryOp(op=ast.Not()):
                return self.compile(node.operand) + [encode(Op.NOT)]
            case ast.BoolOp():
                return self._chain(node.op, *node.values)
            case ast.BinOp() if type(node.op) in _OPERATORS:
                return self._chain(node.op, node.left, node.right)
            case ast.Compare(ops=[operator], comparators=[right]):
                if test := self._question_test(node.left, operator, right):
                    return [test] + [encode(Op.NOT)] * isinstance(operator, (ast.NotEq, ast.NotIn))
                if type(operator) in _OPERATORS:
                    return self._chain(operator, node.left, right)
        self._statement.fail(f"a condition cannot hold '{ast.unparse(node)}'")

    def _chain(self, operator, first, *others):
        ops = self.compile(first)
        for other in others:
            ops += self.compile(other) + [encode(_OPERATORS[type(operator)])]
        return ops

    def _question_test(self, left, operator, right):
        """The one-opcode tests, which are also the ones that make a control special."""
        if not _is_field(left):
            return None
        if isinstance(operator, (ast.Eq, ast.NotEq)) and _is_number(right):
            return encode(Op.EQ_ID_VAL, words(self._id(left), right.value))
        if isinstance(operator, (ast.Eq, ast.NotEq)) and _is_field(right):
            return encode(Op.EQ_ID_ID, words(self._id(left), self._id(right)))
        if isinstance(operator, (ast.In, ast.NotIn)) and isinstance(right, ast.Tuple):
            if len(right.elts) <= _LONGEST_LIST and all(map(_is_number, right.elts)):
                return encode(Op.EQ_ID_VAL_LIST, words(self._id(left), len(right.elts), *(e.value for e in right.elts)))
        return None
