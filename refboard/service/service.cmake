koru_forms(refboard client_forms.forms)
