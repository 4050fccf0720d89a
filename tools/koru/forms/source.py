"""Reads a form description into a tree of statements, with includes and macros resolved."""

import re
import uuid
from dataclasses import dataclass, field
from pathlib import Path

from koru.command import ROOT, InputError
from koru.strings import unescape

_TOKEN = re.compile(r'\s*((?:[\w-]+=)?"(?:[^"\\]|\\.)*"(?:@[\w$]+)?|#.*|[^\s"]+)')
_QUOTED = re.compile(r'"((?:[^"\\]|\\.)*)"(?:@(\w+))?')
_DEEPEST_NESTING = 16


@dataclass(frozen=True)
class Text:
    """A quoted text. Its tag is a fixed string id, or a name under which the board can rewrite it."""

    value: str
    tag: str | None = None


@dataclass
class Statement:
    """One line and the lines indented under it. Taking an argument consumes it, so that none is ignored."""

    path: Path
    where: str
    tokens: list[str]
    children: list["Statement"] = field(default_factory=list)

    def __post_init__(self):
        self.keyword, *self._rest = self.tokens

    def fail(self, reason):
        raise InputError(self.where, reason)

    def has_text(self):
        return bool(self._rest) and self._rest[0].startswith('"')

    def word(self, what):
        if not self._rest:
            self.fail(f"{self.keyword} needs {what}")
        return self._rest.pop(0)

    def words(self):
        words, self._rest = self._rest, []
        return words

    def text(self, what):
        return self.to_text(self.word(what), what)

    def file(self):
        """A file beside the statement's own, or below the project's root."""
        name = self.text("a file name").value
        found = [path for path in (self.path.parent / name, ROOT / name) if path.is_file()]
        return found[0] if found else self.fail(f"there is no file {name}")

    def flag(self, name):
        present = name in self._rest
        if present:
            self._rest.remove(name)
        return present

    def option(self, name, default=None):
        for token in self._rest:
            if token.startswith(name + "="):
                self._rest.remove(token)
                return token[len(name) + 1 :]
        return default

    def number_option(self, name, default=None, low=0, high=0xFFFF):
        token = self.option(name)
        return default if token is None else self.to_number(token, name, low, high)

    def choice_option(self, name, choices, default=None):
        token = self.option(name)
        if token is not None and token not in choices:
            self.fail(f"{name} is one of {', '.join(choices)}, not {token}")
        return default if token is None else choices[token]

    def to_text(self, token, what):
        match = _QUOTED.fullmatch(token)
        if not match:
            self.fail(f"expected {what} in quotes, found {token}")
        return Text(unescape(self.where, match[1]), match[2])

    def to_number(self, token, what, low=0, high=0xFFFF):
        try:
            number = int(token, 0)
        except ValueError:
            self.fail(f"{what} is a number, not {token}")
        if not low <= number <= high:
            self.fail(f"{what} {token} is outside {low}..{high}")
        return number

    def to_guid(self, token):
        try:
            return uuid.UUID(token)
        except ValueError:
            self.fail(f"{token} is not a GUID")

    def take_children(self, *keywords):
        taken = [child for child in self.children if child.keyword in keywords]
        self.children = [child for child in self.children if child.keyword not in keywords]
        return taken

    def take_body(self):
        body, self.children = self.children, []
        return body

    def finish(self):
        if self._rest:
            self.fail(f"unexpected {self._rest[0]}")
        if self.children:
            self.children[0].fail(f"{self.children[0].keyword} cannot stand under {self.keyword}")


def _tokenize(where, line):
    tokens, position = [], 0
    while position < len(line):
        match = _TOKEN.match(line, position)
        if not match:
            raise InputError(where, "a quote is not closed")
        if not match[1].startswith("#"):
            tokens.append(match[1])
        position = match.end()
    return tokens


def read_statements(path):
    """The file's statements, nested by their indentation."""
    levels = [(0, [])]
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        where = f"{path}:{number}"
        tokens = _tokenize(where, line.rstrip())
        if not tokens:
            continue
        statement = Statement(path, where, tokens)
        indent = len(line) - len(line.lstrip(" "))
        if indent > levels[-1][0] and levels[-1][1]:
            levels.append((indent, levels[-1][1][-1].children))
        while indent < levels[-1][0]:
            levels.pop()
        if indent != levels[-1][0]:
            statement.fail("the indentation matches no enclosing line")
        levels[-1][1].append(statement)
    return levels[0][1]


def read_description(path):
    return _Expander().expand(read_statements(path), 0)


class _Expander:
    """Resolves `include`, `define` and `use`."""

    def __init__(self):
        self._macros = {}

    def expand(self, statements, depth):
        expanded = []
        for statement in statements:
            if depth > _DEEPEST_NESTING:
                statement.fail("an include or a macro leads back to itself")
            if statement.keyword == "include":
                expanded += self.expand(read_statements(statement.file()), depth + 1)
                statement.finish()
            elif statement.keyword == "define":
                name = statement.word("a name")
                self._macros[name] = (statement.words(), statement.children)
            elif statement.keyword == "use":
                expanded += self.expand(self._instantiate(statement), depth + 1)
            else:
                statement.children = self.expand(statement.children, depth)
                expanded.append(statement)
        return expanded

    def _instantiate(self, use):
        name = use.word("a macro's name")
        if name not in self._macros:
            use.fail(f"there is no macro {name}")
        parameters, body = self._macros[name]
        arguments = [word.strip('"') for word in use.words()]
        if len(arguments) != len(parameters):
            use.fail(f"{name} takes {len(parameters)} arguments")
        use.finish()
        values = dict(zip(parameters, arguments))

        def substitute(statement):
            tokens = [re.sub(r"\$(\w+)", lambda m: values.get(m[1], m[0]), token) for token in statement.tokens]
            return Statement(statement.path, statement.where, tokens, [substitute(c) for c in statement.children])

        return [substitute(statement) for statement in body]
