from koru.machine import State
from koru.variable_store import GLOBAL_GUID


def test_a_variable_is_replaced_and_deleted_without_harm_to_its_neighbours(tmp_path):
    store = State(tmp_path).fill().variables
    for name, data in [("Odd", b"1"), ("Kept", b"abc"), ("Odd", b"22"), ("Gone", b"x"), ("Gone", b"")]:
        store.set(name, GLOBAL_GUID, data)
    assert store.all() == {("Kept", GLOBAL_GUID): b"abc", ("Odd", GLOBAL_GUID): b"22"}
