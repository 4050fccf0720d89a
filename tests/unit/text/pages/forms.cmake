koru_forms(unit_text_pages odd_forms.forms)
