"""What may change in the variable store when nobody saved."""

REQUEST_GUID = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"
SECURE_ERASE_GUID = "97FF3BFE-6AB4-47A6-B664-E1596C181E78"
# Setup's own: the requests that another program left for it, which it clears as it serves them.
SETUP_OWN = {("WizardRaidFlag", REQUEST_GUID), ("SecureErase", SECURE_ERASE_GUID)}
# The firmware counts its starts, before the board runs.
MONOTONIC_COUNT = ("MTC", "EB704011-1402-11D3-8E77-00A0C969723B")


def changed(before, now):
    """The (name, vendor) of every variable that was added, removed or rewritten with other data."""
    return {key for key in before.keys() | now.keys() if before.get(key) != now.get(key)}


def written_without_a_save(before, now, allowed=()):
    """What changed between two reads of the store, beyond setup's own variables and the `allowed` ones, sorted.
    Opening setup and leaving it without a save must leave this empty."""
    return sorted(changed(before, now) - SETUP_OWN - set(allowed))
