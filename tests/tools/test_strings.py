import pytest

from koru import strings
from koru.command import InputError

ENGLISH = 'Name = 1 "English"\nCount = "%d of %s"\n'


def compile_table(folder, english, french=""):
    (folder / "en-US.txt").write_text(english)
    (folder / "fr-FR.txt").write_text(french)
    return strings.read_table(folder)


def test_assigned_ids_avoid_fixed_ones_and_a_missing_translation_is_english(tmp_path):
    table = compile_table(tmp_path, ENGLISH + 'Fixed = 1024 "a\\n\\u00B0"\n', 'Name = "Français"')
    assert [(entry.id, entry.text) for entry in table["en-US"].values()] == [
        (1, "English"), (1025, "%d of %s"), (1024, "a\n°")]
    french = strings.string_packages(table)[1]
    assert "Français".encode("utf-16-le") in french and "%d of %s".encode("utf-16-le") in french


@pytest.mark.parametrize("english, french, complaint", [
    ('Other = 1 "x"', "", "en-US.txt:3: error: id 1 already belongs to Name"),
    ('Name = "x"', "", "en-US.txt:3: error: Name is already defined"),
    ('Open = "x', "", "en-US.txt:3: error: expected"),
    ('Odd = "\\q"', "", "en-US.txt:3: error: unknown escape"),
    ('Wide = "😀"', "", "en-US.txt:3: error: a character lies outside UCS-2"),
    ("", '\nCount = "%s sur %d"', "fr-FR.txt:2: error: the format directives differ"),
    ("", 'Stray = "x"', "fr-FR.txt:1: error: there is no English string Stray"),
])
def test_a_mistake_is_named_with_its_file_and_line(tmp_path, english, french, complaint):
    with pytest.raises(InputError, match=complaint):
        compile_table(tmp_path, ENGLISH + english, french)
