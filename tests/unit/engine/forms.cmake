koru_forms(unit_engine small_forms.forms)
