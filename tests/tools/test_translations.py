"""Every text the reference board shows has a translation in each language, so none falls back to English unseen."""
import re
from pathlib import Path

import pytest

from koru import hii, strings
from koru.forms.description import Description

ROOT = Path(__file__).resolve().parents[2]
OTHER_LANGUAGES = hii.LANGUAGES[1:]
FORMS = ["refboard/forms/board_forms.forms", "refboard/storage/raid_forms.forms",
         "refboard/service/client_forms.forms"]
# A text with a word in it needs a translation; one of figures, units and signs ("1.200 V", "DDR4-3200", "/") does not.
WORDY = re.compile(r"[a-z]{2}")


@pytest.mark.parametrize("language", OTHER_LANGUAGES)
def test_each_driver_string_has_an_entry_in_every_language(language):
    folder = ROOT / "resources/strings"
    english = strings.read_entries(folder / "en-US.txt")
    translated = strings.read_entries(folder / f"{language}.txt")
    assert [name for name in english if name not in translated] == []


@pytest.mark.parametrize("description", FORMS)
def test_each_form_text_has_a_translation_in_every_language(description):
    path = ROOT / description
    forms = Description(path, path.parent / "strings")
    wordy = [text for text in forms.english_texts() if WORDY.search(text)]
    missing = {language: [text for text in wordy if text not in forms.translations.get(language, {})]
               for language in OTHER_LANGUAGES}
    assert {language: texts for language, texts in missing.items() if texts} == {}
