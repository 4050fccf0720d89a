koru_forms(refboard raid_forms.forms)
