"""String tables: one text file a language, with the ids in the English one."""
import re
from dataclasses import dataclass
from pathlib import Path

from koru import hii
from koru.command import InputError

FIRST_ASSIGNED_ID = 1024

LINE = re.compile(r'([A-Za-z]\w*)\s*=\s*(0x[0-9A-Fa-f]+|[1-9]\d*)?\s*"((?:[^"\\]|\\.)*)"\s*(?:#.*)?')
DIRECTIVE = re.compile(r"%(?:%|[-0]*\d*(?:\.\d+)?l*[a-zA-Z])")
ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "e": "\x1b", '"': '"', "\\": "\\"}


@dataclass
class Entry:
    where: str
    id: int | None
    text: str


def unescape(where, text):
    def replace(match):
        code = match[1]
        if len(code) > 1:
            return chr(int(code[1:], 16))
        if code not in ESCAPES:
            raise InputError(where, f"unknown escape \\{code}")
        return ESCAPES[code]

    text = re.sub(r"\\(u[0-9A-Fa-f]{4}|.)", replace, text)
    if any(not 0 < ord(character) <= 0xFFFF for character in text):
        raise InputError(where, "a character lies outside UCS-2")
    return text


def read_entries(path):
    entries = {}
    for number, line in enumerate(Path(path).read_text(encoding="utf-8").split("\n"), 1):
        where, line = f"{path}:{number}", line.strip()
        if not line or line.startswith("#"):
            continue
        match = LINE.fullmatch(line)
        if not match:
            raise InputError(where, 'expected Name = "text" or Name = id "text"')
        name, string_id, text = match.groups()
        if name in entries:
            raise InputError(where, f"{name} is already defined at {entries[name].where}")
        entries[name] = Entry(where, int(string_id, 0) if string_id else None, unescape(where, text))
    return entries


def assign_ids(english):
    owners = {}
    for name, entry in english.items():
        if entry.id is None:
            continue
        if not 0 < entry.id <= 0xFFFF:
            raise InputError(entry.where, f"id {entry.id} is out of range")
        if owners.setdefault(entry.id, name) != name:
            raise InputError(entry.where, f"id {entry.id} already belongs to {owners[entry.id]}")
    free = (number for number in range(FIRST_ASSIGNED_ID, 0x10000) if number not in owners)
    for entry in english.values():
        entry.id = entry.id or next(free)


def check_directives(where, translated, english):
    if DIRECTIVE.findall(translated) != DIRECTIVE.findall(english):
        expected = " ".join(DIRECTIVE.findall(english)) or "none"
        raise InputError(where, f"the format directives differ from the English ones ({expected})")


def adopt_ids(translation, english):
    for name, entry in translation.items():
        if name not in english:
            raise InputError(entry.where, f"there is no English string {name}")
        if entry.id is not None:
            raise InputError(entry.where, "only the English file gives ids")
        check_directives(entry.where, entry.text, english[name].text)
        entry.id = english[name].id


def read_table(folder):
    """{language: {name: Entry}} for the languages that have a file."""
    files = {path.stem: path for path in Path(folder).glob("*.txt")}
    for language in files.keys() - set(hii.LANGUAGES):
        raise InputError(f"{files[language]}:1", f"{language} is not one of {', '.join(hii.LANGUAGES)}")
    english = read_entries(Path(folder) / f"{hii.ENGLISH}.txt")
    assign_ids(english)
    table = {hii.ENGLISH: english}
    for language in filter(files.get, hii.LANGUAGES[1:]):
        table[language] = read_entries(files[language])
        adopt_ids(table[language], english)
    return table


def string_packages(table):
    """Every language gets every id, so that the database numbers new strings alike in all of them."""
    english = table[hii.ENGLISH]
    return [hii.string_package(language, {entry.id: entry.text for entry in (english | entries).values()})
            for language, entries in table.items()]


def id_header(english):
    rows = "".join(f"  {name} = {entry.id},\n" for name, entry in english.items())
    return ("// The ids of the driver's strings. Made by tools/compile-strings.\n#pragma once\n\n#include <cstdint>\n\n"
            f"namespace Str {{\nenum Id : uint16_t {{\n{rows}}};\n}}  // namespace Str\n")
