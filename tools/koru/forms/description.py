"""A whole description: its variables and form sets, and what is made of them."""

from koru import hii
from koru.command import InputError

from . import setup_data
from .form_set import FormSet
from .source import read_description
from .strings import read_translations
from .variables import Variables


class Description:
    def __init__(self, path, translations_folder=None):
        store = Variables()
        groups = []
        for statement in read_description(path):
            if statement.keyword == "types":
                store.layouts.read_header(statement, statement.file())
                statement.finish()
            elif statement.keyword == "variable":
                store.declare(statement)
            elif statement.keyword == "formset":
                groups.append((statement, []))
            elif statement.keyword == "form" and groups:
                groups[-1][1].append(statement)
            else:
                statement.fail(f"expected types, variable, formset or a form set's form, not {statement.keyword}")
        self.variables = store.numbered()
        self.form_sets = [FormSet(statement, forms, store) for statement, forms in groups]
        self.translations = {hii.ENGLISH: {}}
        if translations_folder:
            self._read_translations(translations_folder)

    def english_texts(self):
        return list(dict.fromkeys(text for each in self.form_sets for text in each.strings.texts.values()))

    def _read_translations(self, folder):
        files = {path.stem: path for path in folder.glob("*.txt")}
        for language in files.keys() - set(hii.LANGUAGES[1:]):
            raise InputError(f"{files[language]}:1", f"{language} is not one of {', '.join(hii.LANGUAGES[1:])}")
        english = set(self.english_texts())
        for language in filter(files.get, hii.LANGUAGES):
            self.translations[language] = read_translations(files[language], english)

    def package_list(self, form_set):
        """Every language gets every id, so that the database numbers new strings alike in all of them."""
        packages = [form_set.package]
        for language, translated in self.translations.items():
            texts = {id: translated.get(text, text) for id, text in form_set.strings.texts.items()}
            packages.append(hii.string_package(language, {hii.LANGUAGE_NAME_ID: language} | texts))
        return hii.package_list(str(form_set.guid), packages)

    def setup_data(self):
        return setup_data.build_setup_data(self.form_sets, self.variables)

    def defaults_store(self, kind):
        """`kind` is "optimal" or "failsafe"."""
        values = [(each, getattr(each, kind)) for each in self.variables if each.has_factory_value]
        return setup_data.build_defaults_store(values)
