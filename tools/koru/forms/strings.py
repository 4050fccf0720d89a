"""String ids of one form set, and the translations of its texts."""

import re

from koru.hii import LANGUAGE_NAME_ID
from koru.strings import check_directives

from .source import read_statements


class StringTable:
    """Equal texts share an id, unless a tag gives one its own. The others are numbered on from the last fixed id."""

    def __init__(self, fixed_ids):
        self.texts = {}
        self.names = {}
        self._ids = {}
        self._free_ids = iter(range(max([LANGUAGE_NAME_ID, *fixed_ids]) + 1, 0xFFFF))

    def add(self, statement, text):
        if text in self._ids:
            return self._ids[text]
        if text.tag and text.tag.isdigit():
            id = statement.to_number(text.tag, "the string id", LANGUAGE_NAME_ID + 1, 0xFFFE)
        else:
            id = next(self._free_ids, None) or statement.fail("there are too many strings")
        if id in self.texts or text.tag in self.names:
            statement.fail(f"@{text.tag} already marks another text")
        if text.tag and not text.tag.isdigit():
            self.names[text.tag] = id
        self.texts[id] = text.value
        self._ids[text] = id
        return id


def fixed_string_ids(statements):
    ids = set()
    for statement in statements:
        ids |= {int(match[1]) for token in statement.tokens if (match := re.search(r'"@(\d+)$', token))}
        ids |= fixed_string_ids(statement.children)
    return ids


def read_translations(path, english_texts):
    """Lines of the form "English" = "translation"."""
    translations = {}
    for statement in read_statements(path):
        english = statement.to_text(statement.keyword, "the English text").value
        if statement.word("=") != "=":
            statement.fail("expected = after the English text")
        translation = statement.text("the translation").value
        statement.finish()
        if english not in english_texts:
            statement.fail("no form has this English text")
        if english in translations:
            statement.fail("this text is already translated")
        check_directives(statement.where, translation, english)
        translations[english] = translation
    return translations
