import pytest

from koru.command import InputError
from koru.forms.description import Description

HEAD = """\
variable V 11111111-2222-3333-4444-555555555555
  field uint8_t A
  field int16_t B
  field char16_t Name[4]
formset AAAAAAAA-2222-3333-4444-555555555555 "Set"
form 1 "Form"
"""


def describe(folder, body, german=None):
    (folder / "test.forms").write_text(HEAD + body)
    if german is not None:
        (folder / "de-DE.txt").write_text(german)
    return Description(folder / "test.forms", folder)


@pytest.mark.parametrize("condition, opcodes", [
    ("V.A == 2", "12 06 0500 0200"),
    ("V.A not in (1, 3)", "14 8a 0500 0200 0100 0300  17 02  29 02"),
    ("V.A & 4 > 0 or false",
     "40 84 0500  45 0a 0400000000000000  35 02  45 0a 0000000000000000  31 02  47 02  16 02  29 02"),
])
def test_a_condition_becomes_postfix_opcodes(tmp_path, condition, opcodes):
    forms = describe(tmp_path, f'  gray if {condition}\n    checkbox V.A "A" id=5\n')
    assert bytes.fromhex(f"19 82 {opcodes} 06") in forms.form_sets[0].package


def test_factory_values_come_from_questions_and_set_lines(tmp_path):
    forms = describe(tmp_path, '  numeric V.B "B" default=-2 failsafe=3\n'
                               'variable W 11111111-2222-3333-4444-555555555555 factory\n'
                               '  field char16_t Text[3]\n  set Text "hi"\n')
    assert (forms.variables[55].optimal[:3].hex(), forms.variables[55].failsafe[:3].hex()) == ("00feff", "000300")
    assert forms.defaults_store("optimal").endswith(b"W\0h\0i\0\0\0")


def test_a_text_without_a_translation_stays_english(tmp_path):
    forms = describe(tmp_path, '  text "Yes"@900 "No"\n', german='"Yes" = "Ja"')
    german = forms.package_list(forms.form_sets[0]).partition(b"de-DE\0")[2]
    assert [text.encode("utf-16-le") in german for text in ("Ja", "Yes", "No")] == [True, False, True]
    assert forms.form_sets[0].strings.texts[900] == "Yes"


@pytest.mark.parametrize("body, complaint", [
    ('  slider V.A "A"', "7: error: unknown word slider"),
    ('  checkbox V.A "A" defualt=1', "7: error: unexpected defualt=1"),
    ('  checkbox V.A "A', "7: error: a quote is not closed"),
    ('  checkbox V.C "C"', "7: error: there is no field C"),
    ('  checkbox V.B "B"', "7: error: V.B is not one byte"),
    ('  numeric V.Name[4] "N"', "7: error: there is no element 4"),
    ('  numeric V.A "A" max=9 default=10', "7: error: default 10 is outside 0..9"),
    ('  oneof V.A "A" default=2\n    option 1 "One"', "7: error: the default 2 is not among the options"),
    ('  oneof V.A "A"\n    option 1 "One"\n    range 0 2 "%d"', "9: error: there already is an option 1"),
    ('  checkbox V.A "A"\n    option 1 "One"', "8: error: option cannot stand under checkbox"),
    ('  action "A" id=4\n  action "B" id=4', "8: error: question id 4 is taken"),
    ('  text "A"@9 "B"@9', "7: error: @9 already marks another text"),
    ('  goto 2 "Two"', "7: error: there is no form 2"),
    ('form 1 "Again"', "7: error: there already is a form 1"),
    ("  suppress if V.A ==", "7: error: cannot read the condition"),
    ("  suppress if len(V.Name)", "7: error: a condition cannot hold"),
    ('    text "A"\n  text "B"', "8: error: the indentation matches no enclosing line"),
    ('include "test.forms"', "error: an include or a macro leads back to itself"),
    ('define m a\n  text "$a"\nuse m', "9: error: m takes 1 arguments"),
])
def test_a_mistake_is_named_with_its_file_and_line(tmp_path, body, complaint):
    with pytest.raises(InputError, match=f"test.forms:.*{complaint}"):
        describe(tmp_path, body)


@pytest.mark.parametrize("german, complaint", [
    ('\n"Option %d" = "Option %s"', "de-DE.txt:2: error: the format directives differ"),
    ('"Gone" = "Fort"', "de-DE.txt:1: error: no form has this English text"),
])
def test_a_bad_translation_stops_the_build(tmp_path, german, complaint):
    with pytest.raises(InputError, match=complaint):
        describe(tmp_path, '  text "Option %d"\n', german)
