koru_forms(unit_app item_forms.forms)
